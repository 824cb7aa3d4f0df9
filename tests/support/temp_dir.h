// Test fixtures: a temporary directory removed afterwards, whole-file helpers,
// and running a built program with its output captured. The tests, the fuzz
// targets and the benchmarks all make their directories with TempDir.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornix::testing {

class TempDir {
 public:
  // Under the system's temporary directory ($TMPDIR, else /tmp).
  TempDir();
  // Under base, an existing directory.
  explicit TempDir(const std::string& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The directory's host path, ending without "/".
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string operator/(std::string_view name) const;
  // Creates or replaces the file name.
  void Write(std::string_view name, std::string_view bytes) const;
  void Write(std::string_view name, const uint8_t* data, size_t size) const;
  // The file's bytes; a missing file throws std::runtime_error.
  std::string Read(std::string_view name) const;
  // The same into out; false when the file is missing.
  bool Read(std::string_view name, std::string& out) const;
  bool Exists(std::string_view name) const;
  void MakeDir(std::string_view name) const;
  // Removes the file or directory (with everything in it); none is no error.
  void Remove(std::string_view name) const;

 private:
  std::string path_;
};

struct ProgramResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs a program built into the build directory (e.g. "vornix") with the
// given arguments in the working directory cwd; env entries are "NAME=value"
// added to the environment. stdin is /dev/null, so programs run in plain mode.
// A run that takes more than a minute is killed (the result says 137).
ProgramResult RunProgram(std::string_view program, const std::vector<std::string>& args,
                         const std::string& cwd, const std::vector<std::string>& env = {});

struct RunLimits {
  int timeoutSeconds = 60;
  int64_t fileSizeLimit = -1;  // bytes; -1 for none
  // Bytes of data memory (RLIMIT_DATA: the heap and private maps); -1 for none.
  int64_t dataLimit = -1;
};

struct LimitedResult : ProgramResult {
  bool timedOut = false;
  int64_t maxResidentKb = 0;  // the program's peak resident memory
};

// RunProgram under limits: a time limit (a hung run is killed and reported)
// and a file size limit (RLIMIT_FSIZE, as `ulimit -f` sets it). SIGXFSZ has
// its default action, which ends a program that does not ignore it. A data
// limit makes the program's allocations fail beyond it.
LimitedResult RunLimited(std::string_view program, const std::vector<std::string>& args,
                         const std::string& cwd, const RunLimits& limits = {},
                         const std::vector<std::string>& env = {});

// Bytes of a string as a vector, for comparing records.
std::vector<uint8_t> Bytes(std::string_view s);

}  // namespace vornix::testing
