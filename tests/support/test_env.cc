/*
 * Each changing or opening operation passes through Check before it reaches the wrapped Env, so
 * one that is made to fail leaves the target untouched. Files handed out are tied back to this Env
 * by Watched, and their later reads, writes and closes arrive at the same Check through
 * BeforeFileOp. Counts, recorded operations and pending faults are thus one shared state, which
 * Check alters under the mutex.
 */
#include "tests/support/test_env.h"

#include <signal.h>

#include "platform/dos_path.h"
#include "platform/io_error.h"

namespace vornix::testing {

// nth counts from 1, as Check lowers it before comparing with zero: 1 strikes the very next match,
// 3 lets two pass.
void TestEnv::InjectFault(FileOp op, int nth, int code, std::string pathContains) {
  faults_.push_back({op, nth, code, std::move(pathContains)});
}

namespace {
// The code of a fault that kills instead of throwing.
constexpr int kKill = -9;
}  // namespace

void TestEnv::InjectKill(FileOp op, int nth, std::string pathContains) {
  faults_.push_back({op, nth, kKill, std::move(pathContains)});
}

// Counts and records an operation even when it is about to fail. An empty pathContains is found in
// every path, so such a fault counts all operations of its kind.
void TestEnv::Check(FileOp op, const std::string& hostPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++counts_[size_t(op)];
  if (recording_) recorded_.push_back({op, hostPath});
  for (size_t i = 0; i < faults_.size(); ++i) {
    Fault& f = faults_[i];
    if (f.op != op || hostPath.find(f.pathContains) == std::string::npos) continue;
    if (--f.remaining == 0) {
      // The code is copied out first, as the erase ends the life of what f refers to. Erasing
      // before the throw makes a fault strike once, so a retry of the operation can succeed.
      const int code = f.code;
      faults_.erase(faults_.begin() + long(i));
      if (code == kKill) raise(SIGKILL);
      throw IoError(code, hostPath);
    }
  }
}

File TestEnv::Watched(File file) {
  file.WatchedBy(this);
  return file;
}

LiveFile TestEnv::Watched(LiveFile file) {
  file.WatchedBy(this);
  return file;
}

File TestEnv::Open(std::string_view dosName, Access access) {
  Check(FileOp::kOpen, HostPath(dosName));
  return Watched(target_.Open(dosName, access));
}

File TestEnv::Create(std::string_view dosName) {
  Check(FileOp::kCreate, HostPath(dosName));
  return Watched(target_.Create(dosName));
}

File TestEnv::CreateReplacement(std::string_view dosName, std::span<const KeptFile> sources) {
  Check(FileOp::kCreate, HostPath(dosName));
  return Watched(target_.CreateReplacement(dosName, sources));
}

void TestEnv::Rename(std::string_view from, std::string_view to) {
  // Only the new name is matched, so a fault meant for a rename must be given a part of the
  // destination's path.
  Check(FileOp::kRename, HostPath(to));
  target_.Rename(from, to);
}

void TestEnv::Erase(std::string_view dosName) {
  Check(FileOp::kErase, HostPath(dosName));
  target_.Erase(dosName);
}

LiveFile TestEnv::OpenLive(const std::string& hostPath, LiveAccess access) {
  Check(FileOp::kOpen, hostPath);
  return Watched(target_.OpenLive(hostPath, access));
}

LiveFile TestEnv::CreateNew(const std::string& hostPath, bool append) {
  Check(FileOp::kCreate, hostPath);
  return Watched(target_.CreateNew(hostPath, append));
}

void TestEnv::LinkFile(const std::string& existing, const std::string& newName) {
  Check(FileOp::kRename, newName);
  target_.LinkFile(existing, newName);
}

void TestEnv::LinkOpenFile(const LiveFile& file, const std::string& newName) {
  Check(FileOp::kRename, newName);
  target_.LinkOpenFile(file, newName);
}

void TestEnv::ReplaceName(const std::string& from, const std::string& to) {
  Check(FileOp::kRename, to);
  target_.ReplaceName(from, to);
}

bool TestEnv::RemoveName(const std::string& hostPath) {
  Check(FileOp::kErase, hostPath);
  return target_.RemoveName(hostPath);
}

void TestEnv::SyncDirectory(const std::string& dir) {
  Check(FileOp::kWrite, dir);
  target_.SyncDirectory(dir);
}

uint64_t TestEnv::AvailableMemory() {
  // A chosen answer of 0 bytes is still an answer; only nullopt falls through to the target.
  return memory_ ? *memory_ : target_.AvailableMemory();
}

}  // namespace vornix::testing
