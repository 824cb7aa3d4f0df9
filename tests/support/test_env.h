// The Env of tests: the host's files, with file operations made to fail at a
// chosen step, a clock fixed at a chosen time and a chosen memory answer (as
// leveldb's ErrorEnv and ninja's VirtualFileSystem stand in for the host).
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/stamp.h"
#include "platform/env.h"
#include "platform/run_context.h"

namespace vornix::testing {

// The time the tests' runs take place at unless a test says otherwise.
inline constexpr DateTime kTestNow{2026, 12, 22, 8, 0, 0};

class TestEnv : public HostEnv, private FileFaults {
 public:
  // Makes the nth operation of kind op from now on (counting only those on
  // host paths that contain pathContains) throw IoError(code, its host path).
  // Reads, writes and closes are counted on the files this Env opened.
  void InjectFault(FileOp op, int nth, int code, std::string pathContains = "");
  // The same operation ends the process with SIGKILL instead, as kill -9 or
  // a power loss would stop it there (for work run in a child process).
  void InjectKill(FileOp op, int nth, std::string pathContains = "");
  void ClearFaults() { faults_.clear(); }
  // True while an injected fault has not struck yet.
  bool FaultsPending() const { return !faults_.empty(); }
  // The faults alone, for file layers that take them without an Env (the
  // trimming's LiveFile).
  FileFaults* Faults() override { return this; }
  // Operations of a kind so far, on any path.
  int Operations(FileOp op) const { return counts_[size_t(op)]; }
  // From now on, every checked operation with its host path in the order
  // made (a directory's sync is a kWrite on the directory's path).
  struct Operation {
    FileOp op;
    std::string hostPath;
    bool operator==(const Operation&) const = default;
  };
  void RecordOperations() { recording_ = true; }
  const std::vector<Operation>& Recorded() const { return recorded_; }

  void SetNow(const DateTime& now) { now_ = now; }
  // nullopt: the host's answer.
  void SetAvailableMemory(std::optional<uint64_t> bytes) { memory_ = bytes; }

  File Open(std::string_view dosName, Access access) override;
  File Create(std::string_view dosName) override;
  // Counted as kCreate; its Close() is a kClose, then a kRename.
  File CreateReplacement(std::string_view dosName) override;
  void Rename(std::string_view from, std::string_view to) override;
  void Erase(std::string_view dosName) override;
  DateTime Now() override { return now_; }
  // nullopt: the host's answer (VORNIX_THREADS or every processor).
  void SetThreads(std::optional<unsigned> threads) { threads_ = threads; }
  unsigned Threads() override { return threads_ ? *threads_ : HostEnv::Threads(); }
  uint64_t AvailableMemory() override;

 private:
  struct Fault {
    FileOp op;
    int remaining;
    int code;
    std::string pathContains;
  };
  void Check(FileOp op, const std::string& hostPath) override;
  File Watched(File file);

  // Logs are read on several threads at once.
  std::mutex mutex_;
  std::vector<Fault> faults_;
  std::array<int, 8> counts_{};
  bool recording_ = false;
  std::vector<Operation> recorded_;
  DateTime now_ = kTestNow;
  std::optional<uint64_t> memory_;
  std::optional<unsigned> threads_;
};

// A run context on a TestEnv, dated kTestNow unless given another time.
struct TestRun {
  explicit TestRun(const DateTime& now = kTestNow) : context{env, now} { env.SetNow(now); }
  TestRun(const TestRun&) = delete;
  TestRun& operator=(const TestRun&) = delete;
  TestEnv env;
  RunContext context;
};

}  // namespace vornix::testing
