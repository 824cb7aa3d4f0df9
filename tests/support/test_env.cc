#include "tests/support/test_env.h"

#include <signal.h>

#include "platform/dos_path.h"
#include "platform/io_error.h"

namespace vornix::testing {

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

void TestEnv::Check(FileOp op, const std::string& hostPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++counts_[size_t(op)];
  if (recording_) recorded_.push_back({op, hostPath});
  for (size_t i = 0; i < faults_.size(); ++i) {
    Fault& f = faults_[i];
    if (f.op != op || hostPath.find(f.pathContains) == std::string::npos) continue;
    if (--f.remaining == 0) {
      const int code = f.code;
      faults_.erase(faults_.begin() + long(i));
      if (code == kKill) raise(SIGKILL);
      throw IoError(code, hostPath);
    }
  }
}

File TestEnv::Watched(File file) {
  file.SetFaults(this);
  return file;
}

File TestEnv::Open(std::string_view dosName, Access access) {
  Check(FileOp::kOpen, HostPath(dosName));
  return Watched(HostEnv::Open(dosName, access));
}

File TestEnv::Create(std::string_view dosName) {
  Check(FileOp::kCreate, HostPath(dosName));
  return Watched(HostEnv::Create(dosName));
}

File TestEnv::CreateReplacement(std::string_view dosName) {
  Check(FileOp::kCreate, HostPath(dosName));
  return Watched(HostEnv::CreateReplacement(dosName));
}

void TestEnv::Rename(std::string_view from, std::string_view to) {
  Check(FileOp::kRename, HostPath(to));
  HostEnv::Rename(from, to);
}

void TestEnv::Erase(std::string_view dosName) {
  Check(FileOp::kErase, HostPath(dosName));
  HostEnv::Erase(dosName);
}

uint64_t TestEnv::AvailableMemory() {
  return memory_ ? *memory_ : HostEnv::AvailableMemory();
}

}  // namespace vornix::testing
