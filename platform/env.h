// What a program asks of its host: files, the clock, the memory and the
// processors. The
// programs use HostEnv, thin over the rest of platform/; tests put in an Env
// of their own with a fixed clock, a chosen memory answer and file operations
// made to fail at a chosen step (tests/support/test_env.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/stamp.h"
#include "platform/directory.h"
#include "platform/file.h"

namespace vornix {

class Env {
 public:
  virtual ~Env() = default;

  // Files, as file.h describes the functions of the same names.
  virtual File Open(std::string_view dosName, Access access) = 0;
  virtual File Create(std::string_view dosName) = 0;
  virtual File CreateReplacement(std::string_view dosName) = 0;
  virtual void Rename(std::string_view from, std::string_view to) = 0;
  virtual void Erase(std::string_view dosName) = 0;
  // Existence tests: these never throw.
  virtual std::optional<std::string> FindEntry(std::string_view dosName) = 0;
  virtual bool CanOpenForReading(std::string_view dosName) = 0;
  virtual bool IsDirectory(std::string_view dosName) = 0;
  bool EntryExists(std::string_view dosName) { return FindEntry(dosName).has_value(); }
  // What there is under the name, for reports (directory.h).
  virtual EntryInfo Describe(std::string_view dosName) = 0;

  // Files this program reads (the configuration, the BBS's files, the
  // bulletins a page shows): no replacement made through this Env takes the
  // place of one, whatever name or link leads to it (CreateReplacement
  // refuses, file.h). The file the name stands for now is kept, and so is
  // whatever the name stands for when a replacement is made (a log the run
  // has trimmed is a new file under the old name). Never throws.
  void KeepUnreplaced(std::string_view dosName);
  // The files kept.
  std::span<const KeptFile> Unreplaceable() const { return inputs_; }
  // Throws what a replacement of dosName would for a link of another user
  // or a file kept (File::CheckReplacement), without making anything.
  void CheckReplacement(std::string_view dosName) const;

  // The faults a test injects, for the file layer that works on host paths
  // beside the Env (the trimming's LiveFile); none on the host.
  virtual FileFaults* Faults() { return nullptr; }

  // The local date and time, seconds included.
  virtual DateTime Now() = 0;
  // Bytes the host can still give this program without swapping; the largest
  // value when that cannot be told, so that nothing stops short.
  virtual uint64_t AvailableMemory() = 0;
  // Threads a run may keep busy, 1 or more: VORNIX_THREADS when it is a whole
  // number of 1 or more, else the processors this program may run on.
  virtual unsigned Threads() = 0;

 private:
  std::vector<KeptFile> inputs_;
};

// The host's files, clock and memory.
class HostEnv : public Env {
 public:
  File Open(std::string_view dosName, Access access) override;
  File Create(std::string_view dosName) override;
  File CreateReplacement(std::string_view dosName) override;
  void Rename(std::string_view from, std::string_view to) override;
  void Erase(std::string_view dosName) override;
  std::optional<std::string> FindEntry(std::string_view dosName) override;
  bool CanOpenForReading(std::string_view dosName) override;
  bool IsDirectory(std::string_view dosName) override;
  EntryInfo Describe(std::string_view dosName) override;
  DateTime Now() override;
  uint64_t AvailableMemory() override;
  unsigned Threads() override;
};

}  // namespace vornix
