// What a program asks of its host: files, the clock, the memory and the
// processors. The Env is the one way in to files: by DOS-style name and by
// host path, the live files the trimming replaces, links, renames, the facts
// of a file and the resolution of a name. The programs use HostEnv, thin
// over the rest of platform/; tests wrap it in an Env of their own with a
// fixed clock, a chosen memory answer and file operations made to fail at a
// chosen step (tests/support/test_env.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/stamp.h"
#include "platform/directory.h"
#include "platform/dos_path.h"
#include "platform/file.h"
#include "platform/live_file.h"
#include "platform/log_lease.h"

namespace vornix {

class Env {
 public:
  virtual ~Env() = default;

  // Files, as file.h describes the functions of the same names.
  virtual File Open(std::string_view dosName, Access access) = 0;
  virtual File Create(std::string_view dosName) = 0;
  // A replacement that refuses to take the place of any of sources; the
  // one-name form refuses the files kept (KeepUnreplaced below).
  virtual File CreateReplacement(std::string_view dosName, std::span<const KeptFile> sources) = 0;
  File CreateReplacement(std::string_view dosName) {
    return CreateReplacement(dosName, Unreplaceable());
  }
  virtual void Rename(std::string_view from, std::string_view to) = 0;
  virtual void Erase(std::string_view dosName) = 0;
  // Existence tests: these never throw.
  virtual std::optional<std::string> FindEntry(std::string_view dosName) = 0;
  virtual bool CanOpenForReading(std::string_view dosName) = 0;
  virtual bool IsDirectory(std::string_view dosName) = 0;
  bool EntryExists(std::string_view dosName) { return FindEntry(dosName).has_value(); }
  // What there is under the name, for reports (directory.h).
  virtual EntryInfo Describe(std::string_view dosName) = 0;
  // Names, as directory.h describes the functions of the same names.
  virtual std::vector<std::string> ListDirectory(std::string_view dosName) = 0;
  virtual void MakeDirectories(std::string_view dosName) = 0;
  virtual void SyncDirectoryOf(std::string_view dosName) = 0;
  // The host path a DOS-style name stands for (dos_path.h).
  virtual std::string HostPath(std::string_view dosName) = 0;
  // From now on each directory of a name is found once (DosNames of
  // dos_path.h); false ends that. A run of the generator turns it on.
  virtual void CacheDirectories(bool on) = 0;

  // Files by host path, as live_file.h describes the functions of the same
  // names: what replacing a file another program keeps writing needs.
  virtual LiveFile OpenLive(const std::string& hostPath, LiveAccess access) = 0;
  virtual LiveFile CreateNew(const std::string& hostPath, bool append) = 0;
  virtual void LinkFile(const std::string& existing, const std::string& newName) = 0;
  virtual void LinkOpenFile(const LiveFile& file, const std::string& newName) = 0;
  virtual void ReplaceName(const std::string& from, const std::string& to) = 0;
  virtual bool RemoveName(const std::string& hostPath) = 0;
  virtual void SyncDirectory(const std::string& dir) = 0;
  // The facts of a file and the resolution of a host path: these never throw.
  virtual std::optional<FileFacts> FactsOf(const std::string& hostPath) = 0;
  virtual std::optional<FileFacts> LinkFactsOf(const std::string& hostPath) = 0;
  virtual std::optional<std::string> ResolvedPath(const std::string& hostPath) = 0;
  // The facts of a file this Env opened (the file the name stood for then).
  virtual std::optional<FileFacts> FactsOfOpenFile(const File& file) = 0;
  // Whether another process has the file open (log_lease.h).
  virtual OpenElsewhere FileOpenElsewhere(const FileId& id) = 0;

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
  void CheckReplacement(std::string_view dosName);
  virtual void CheckReplacement(std::string_view dosName, std::span<const KeptFile> sources) = 0;

  // Asked by the files this Env hands out (File, LiveFile) before each read,
  // write, sync and close, naming the file: the host's asks nothing; a
  // test's wrapper throws there the fault it planned.
  virtual void BeforeFileOp(FileOp /*op*/, const std::string& /*hostPath*/) {}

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
  void SyncDirectoryOf(std::string_view dosName) override;
  std::string HostPath(std::string_view dosName) override;
  void CacheDirectories(bool on) override;
  using Env::CheckReplacement;
  void CheckReplacement(std::string_view dosName, std::span<const KeptFile> sources) override;
  LiveFile OpenLive(const std::string& hostPath, LiveAccess access) override;
  LiveFile CreateNew(const std::string& hostPath, bool append) override;
  void LinkFile(const std::string& existing, const std::string& newName) override;
  void LinkOpenFile(const LiveFile& file, const std::string& newName) override;
  void ReplaceName(const std::string& from, const std::string& to) override;
  bool RemoveName(const std::string& hostPath) override;
  void SyncDirectory(const std::string& dir) override;
  std::optional<FileFacts> FactsOf(const std::string& hostPath) override;
  std::optional<FileFacts> LinkFactsOf(const std::string& hostPath) override;
  std::optional<std::string> ResolvedPath(const std::string& hostPath) override;
  std::optional<FileFacts> FactsOfOpenFile(const File& file) override;
  OpenElsewhere FileOpenElsewhere(const FileId& id) override;
  DateTime Now() override;
  uint64_t AvailableMemory() override;
  unsigned Threads() override;

 private:
  DosNames names_;  // the drive map and, while asked, the directories found
};

// Turns the Env's cache of directories on for as long as it lives.
class CachedDirectories {
 public:
  explicit CachedDirectories(Env& env) : env_(env) { env_.CacheDirectories(true); }
  ~CachedDirectories() { env_.CacheDirectories(false); }
  CachedDirectories(const CachedDirectories&) = delete;
  CachedDirectories& operator=(const CachedDirectories&) = delete;

 private:
  Env& env_;
};

}  // namespace vornix
