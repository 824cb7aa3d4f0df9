// The Env of tests: an Env wrapped around the host's (or another given one),
// every call passed on, with file operations made to fail at a chosen step, a
// clock fixed at a chosen time and a chosen memory answer (as leveldb's
// ErrorEnv wraps its Env and ninja's VirtualFileSystem stands in for the
// host). The files it opens ask it before each read, write and close.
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

class TestEnv : public Env {
 public:
  // Wraps the host's Env.
  TestEnv() : target_(host_) {}
  // Wraps target, which must outlive this Env.
  explicit TestEnv(Env& target) : target_(target) {}
  TestEnv(const TestEnv&) = delete;
  TestEnv& operator=(const TestEnv&) = delete;

  // Makes the nth operation of kind op from now on (counting only those on
  // host paths that contain pathContains) throw IoError(code, its host path).
  // Reads, writes and closes are counted on the files this Env opened; a
  // link or a replacing rename is a kRename of its new name, a removal a
  // kErase, a directory's sync a kWrite of the directory.
  void InjectFault(FileOp op, int nth, int code, std::string pathContains = "");
  // The same operation ends the process with SIGKILL instead, as kill -9 or
  // a power loss would stop it there (for work run in a child process).
  void InjectKill(FileOp op, int nth, std::string pathContains = "");
  void ClearFaults() { faults_.clear(); }
  // True while an injected fault has not struck yet.
  bool FaultsPending() const { return !faults_.empty(); }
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
  using Env::CreateReplacement;
  File CreateReplacement(std::string_view dosName, std::span<const KeptFile> sources) override;
  void Rename(std::string_view from, std::string_view to) override;
  void Erase(std::string_view dosName) override;
  std::optional<std::string> FindEntry(std::string_view dosName) override {
    return target_.FindEntry(dosName);
  }
  bool CanOpenForReading(std::string_view dosName) override {
    return target_.CanOpenForReading(dosName);
  }
  bool IsDirectory(std::string_view dosName) override { return target_.IsDirectory(dosName); }
  EntryInfo Describe(std::string_view dosName) override { return target_.Describe(dosName); }
  std::vector<std::string> ListDirectory(std::string_view dosName) override {
    return target_.ListDirectory(dosName);
  }
  void MakeDirectories(std::string_view dosName) override { target_.MakeDirectories(dosName); }
  void SyncDirectoryOf(std::string_view dosName) override { target_.SyncDirectoryOf(dosName); }
  std::string HostPath(std::string_view dosName) override { return target_.HostPath(dosName); }
  void CacheDirectories(bool on) override { target_.CacheDirectories(on); }
  using Env::CheckReplacement;
  void CheckReplacement(std::string_view dosName, std::span<const KeptFile> sources) override {
    target_.CheckReplacement(dosName, sources);
  }

  LiveFile OpenLive(const std::string& hostPath, LiveAccess access) override;
  LiveFile CreateNew(const std::string& hostPath, bool append) override;
  void LinkFile(const std::string& existing, const std::string& newName) override;
  void LinkOpenFile(const LiveFile& file, const std::string& newName) override;
  void ReplaceName(const std::string& from, const std::string& to) override;
  bool RemoveName(const std::string& hostPath) override;
  void SyncDirectory(const std::string& dir) override;
  std::optional<FileFacts> FactsOf(const std::string& hostPath) override {
    return target_.FactsOf(hostPath);
  }
  std::optional<FileFacts> LinkFactsOf(const std::string& hostPath) override {
    return target_.LinkFactsOf(hostPath);
  }
  std::optional<std::string> ResolvedPath(const std::string& hostPath) override {
    return target_.ResolvedPath(hostPath);
  }
  std::optional<FileFacts> FactsOfOpenFile(const File& file) override {
    return target_.FactsOfOpenFile(file);
  }
  OpenElsewhere FileOpenElsewhere(const FileId& id) override {
    return target_.FileOpenElsewhere(id);
  }

  DateTime Now() override { return now_; }
  // nullopt: the wrapped Env's answer (on the host VORNIX_THREADS or every
  // processor).
  void SetThreads(std::optional<unsigned> threads) { threads_ = threads; }
  unsigned Threads() override { return threads_ ? *threads_ : target_.Threads(); }
  uint64_t AvailableMemory() override;
  // The files this Env opened ask here: the faults of reads, writes and closes.
  void BeforeFileOp(FileOp op, const std::string& hostPath) override { Check(op, hostPath); }

 private:
  struct Fault {
    FileOp op;
    int remaining;
    int code;
    std::string pathContains;
  };
  void Check(FileOp op, const std::string& hostPath);
  File Watched(File file);
  LiveFile Watched(LiveFile file);

  HostEnv host_;  // the wrapped Env unless another is given
  Env& target_;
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
