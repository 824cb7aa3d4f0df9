/*
 * Gives the trimming tests one interface over two kinds of files, so the same test body runs on
 * the host and in memory. Each place supplies its Env, its directory and the ways to write and
 * list entries; Append, Make and Trim are built on those alone and so serve both.
 */
#include "tests/generator/activity/trim_place.h"

#include "tests/support/memory_env.h"
#include "tests/support/temp_dir.h"

namespace vornix::activity::trimming {
namespace {

class HostPlace : public TrimPlace {
 public:
  Env& env() override { return host_; }
  std::string Dir() const override { return dir_.path(); }
  void Write(const std::string& name, const std::string& bytes) override {
    dir_.Write(name, bytes);
  }
  void MakeDir(const std::string& name) override { dir_.MakeDir(name); }
  DirState State() override { return StateOf(dir_.path()); }

 private:
  HostEnv host_;
  testing::TempDir dir_;
};

class MemoryPlace : public TrimPlace {
 public:
  MemoryPlace() { memory_.MakeDirectories(Dir()); }
  Env& env() override { return memory_; }
  std::string Dir() const override { return "/bbs/node1"; }
  void Write(const std::string& name, const std::string& bytes) override {
    memory_.Write(Dir() + "/" + name, bytes);
  }
  void MakeDir(const std::string& name) override { memory_.MakeDirectories(Dir() + "/" + name); }
  DirState State() override { return memory_.State(Dir()); }

 private:
  testing::MemoryEnv memory_;
};

}  // namespace

void TrimPlace::Append(const std::string& name, const std::string& bytes) {
  LiveFile file = env().OpenLive(Dir() + "/" + name, LiveAccess::kAppend);
  file.Write(bytes.data(), bytes.size());
  file.Close();
}

// Entries in the directory that state does not name are left where they are, so only a fresh place
// ends up with exactly this state.
void TrimPlace::Make(const DirState& state) {
  for (const auto& [name, bytes] : state) {
    if (bytes == "<dir>") {
      MakeDir(name);
    } else {
      Write(name, bytes);
    }
  }
}

// The Env passed in may be a wrapper around env() that records or fails operations. The paths come
// from Dir(), so it must reach the same files as this place.
TrimResult TrimPlace::Trim(Env& through, bool backup, const TrimOptions& options) const {
  TrimRequest request;
  request.files = Files();
  request.cutoff = MayCutoff();
  request.backup = backup;
  return TrimActivityLog(through, request, options);
}

std::unique_ptr<TrimPlace> MakeTrimPlace(bool inMemory) {
  if (inMemory) return std::make_unique<MemoryPlace>();
  return std::make_unique<HostPlace>();
}

}  // namespace vornix::activity::trimming
