// An Env whose files live in memory: a table of host paths to files, each
// file an anonymous memory file of the kernel (memfd), so that the LiveFiles
// it hands out read, write, cut and sync as the host's do and a file keeps
// its identity (device and inode), owner and mode under every name it gets.
// Links, replacing renames, removals and directory listings change only the
// table; directory syncs do nothing; no other process has its files open.
// Wrap it in a TestEnv to make its operations fail (as ninja's
// VirtualFileSystem stands in for the disk). Only the host-path calls the
// trimming and its recovery use are kept in memory: the files by DOS name
// (Open, Create, CreateReplacement) are refused as access denied.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/env.h"

namespace vornix::testing {

class MemoryEnv : public Env {
 public:
  MemoryEnv();
  ~MemoryEnv() override;
  MemoryEnv(const MemoryEnv&) = delete;
  MemoryEnv& operator=(const MemoryEnv&) = delete;

  // Puts bytes under hostPath (replacing what was there), its directories
  // made; mode is the file's permission bits.
  void Write(const std::string& hostPath, const std::string& bytes, mode_t mode = 0644);
  // The bytes of the file under hostPath; nothing when there is none.
  std::optional<std::string> Read(const std::string& hostPath);
  // Every name in dir with the bytes of its file.
  std::map<std::string, std::string> State(const std::string& dir);

  File Open(std::string_view dosName, Access access) override;
  File Create(std::string_view dosName) override;
  using Env::CreateReplacement;
  File CreateReplacement(std::string_view dosName, std::span<const KeptFile> sources) override;
  void Rename(std::string_view from, std::string_view to) override;
  void Erase(std::string_view dosName) override;
  std::optional<std::string> FindEntry(std::string_view dosName) override;
  bool CanOpenForReading(std::string_view dosName) override;
  bool IsDirectory(std::string_view dosName) override;
  EntryInfo Describe(std::string_view dosName) override;
  std::vector<std::string> ListDirectory(std::string_view dosName) override;
  void MakeDirectories(std::string_view dosName) override;
  void SyncDirectoryOf(std::string_view /*dosName*/) override {}
  std::string HostPath(std::string_view dosName) override;
  void CacheDirectories(bool /*on*/) override {}
  using Env::CheckReplacement;
  void CheckReplacement(std::string_view /*dosName*/,
                        std::span<const KeptFile> /*sources*/) override {}
  LiveFile OpenLive(const std::string& hostPath, LiveAccess access) override;
  LiveFile CreateNew(const std::string& hostPath, bool append) override;
  void LinkFile(const std::string& existing, const std::string& newName) override;
  void LinkOpenFile(const LiveFile& file, const std::string& newName) override;
  void ReplaceName(const std::string& from, const std::string& to) override;
  bool RemoveName(const std::string& hostPath) override;
  void SyncDirectory(const std::string& /*dir*/) override {}
  std::optional<FileFacts> FactsOf(const std::string& hostPath) override;
  std::optional<FileFacts> LinkFactsOf(const std::string& hostPath) override {
    return FactsOf(hostPath);
  }
  std::optional<std::string> ResolvedPath(const std::string& hostPath) override;
  std::optional<FileFacts> FactsOfOpenFile(const File& file) override;
  OpenElsewhere FileOpenElsewhere(const FileId& /*id*/) override { return OpenElsewhere::kNo; }
  DateTime Now() override;
  uint64_t AvailableMemory() override;
  unsigned Threads() override { return 2; }

 private:
  // One file: its memory file, kept open while the table or a LiveFile
  // may still reach it.
  struct Node {
    explicit Node(int fd) : descriptor(fd) {}
    ~Node();
    int descriptor;
  };
  using NodePtr = std::shared_ptr<Node>;
  NodePtr Find(const std::string& hostPath) const;
  NodePtr NewNode(const std::string& hostPath, mode_t mode);
  LiveFile Reopen(const Node& node, const std::string& hostPath, int flags) const;
  void MakeDirectoriesOf(const std::string& hostPath);

  // The steps of a trim after its swap run on another thread.
  mutable std::recursive_mutex mutex_;
  std::map<std::string, NodePtr> names_;
  std::set<std::string> directories_;
  // Every file made, by inode: the files a LiveFile holds.
  std::map<ino_t, NodePtr> nodes_;
};

}  // namespace vornix::testing
