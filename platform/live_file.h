// Files named by host paths, with the calls that replacing a file another
// program keeps writing needs: the file's identity (device and inode),
// reads at an offset, appends, fsync of a file and of its directory, hard
// links, a rename that replaces, and the old file's owner, group and mode
// given to its successor. Every failure throws IoError with a DOS number.
// Programs reach these through their Env (env.h), which a test wraps to
// make them fail.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file.h"

namespace vornix {

class Env;

struct FileFacts {
  FileId id;
  int64_t size = 0;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;  // permission bits only
  bool regular = false;
  int64_t writtenAt = 0;  // the last write, in seconds since 1970 (UTC)
};

// The facts of the file a host path names, symbolic links followed;
// nothing when the name (or a link's target) does not exist. Never throws.
std::optional<FileFacts> FactsOf(const std::string& hostPath);
// The facts of the file open as descriptor (of a File, say); nothing when
// the host cannot tell. Never throws.
std::optional<FileFacts> FactsOfOpenFile(int descriptor);
// The same without following a final symbolic link (the link's own facts).
std::optional<FileFacts> LinkFactsOf(const std::string& hostPath);
// The absolute path of the file a host path stands for, every symbolic link
// resolved; nothing when the file does not exist. Never throws.
std::optional<std::string> ResolvedPath(const std::string& hostPath);
// The directory part of a host path: "." for a bare name, "/" at the root.
std::string DirectoryOf(const std::string& hostPath);
// The last component of a host path.
std::string BaseNameOf(const std::string& hostPath);

// How OpenLive opens an existing regular file (see the LiveFile openers).
enum class LiveAccess { kRead, kAppend, kUpdate };

// An open file by host path. Unbuffered.
class LiveFile {
 public:
  // Opens an existing regular file for reading; a final symbolic link is
  // refused (resolve the path first). Reading starts nothing that would
  // block: a FIFO under the name is refused as access denied.
  static LiveFile OpenForReading(const std::string& hostPath);
  // Opens an existing regular file whose every write lands at its end.
  static LiveFile OpenForAppending(const std::string& hostPath);
  // Opens an existing regular file for reading and writing in place.
  static LiveFile OpenForUpdate(const std::string& hostPath);
  // Creates a file that must not exist yet, readable and writable by this
  // user only until its mode is set. With append every write goes to its end.
  static LiveFile CreateNew(const std::string& hostPath, bool append);
  // Takes over an open descriptor of the file hostPath names: how an Env
  // that keeps files of its own (the tests' in-memory one) hands them out.
  static LiveFile Adopt(int descriptor, std::string hostPath) {
    return LiveFile(descriptor, std::move(hostPath));
  }

  LiveFile(LiveFile&& other) noexcept;
  LiveFile& operator=(LiveFile&& other) noexcept;
  LiveFile(const LiveFile&) = delete;
  LiveFile& operator=(const LiveFile&) = delete;
  ~LiveFile();  // closes without reporting; Close() reports

  FileFacts Facts() const;
  // Reads up to n bytes at offset; fewer only at the end of the file.
  size_t ReadAt(int64_t offset, void* buffer, size_t n) const;
  // Writes all n bytes (at the end for a file opened to append).
  void Write(const void* buffer, size_t n);
  void WriteAt(int64_t offset, const void* buffer, size_t n);
  // Cuts the file to size bytes (a write, for faults).
  void Truncate(int64_t size);
  // Data and size on disk before it returns.
  void Sync();
  // Gives this file like's owner and group, then like's permission bits.
  // False, with nothing changed but perhaps the mode, when this user may not
  // give it that owner or group.
  bool TakeOwnerAndMode(const FileFacts& like);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }
  const std::string& path() const { return path_; }
  // The Env asked before each read, write, sync and close (Env::BeforeFileOp):
  // a test's wrapper sets itself; nullptr (the host's files) asks none.
  void WatchedBy(Env* watcher) { watcher_ = watcher; }

 private:
  LiveFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  void CheckFault(FileOp op) const;
  int fd_ = -1;
  std::string path_;
  Env* watcher_ = nullptr;
};

// Bytes [from, to) of source written to target (to its end when it appends),
// through a bounded buffer; stops early at source's end. Returns the bytes
// copied.
int64_t CopyRange(const LiveFile& source, int64_t from, int64_t to, LiveFile& target);

// A second name for an existing file; an existing newName is access denied
// (5), another file system 17.
void LinkFile(const std::string& existing, const std::string& newName);
// A second name for an open file, the very file the descriptor holds even
// if its name has been taken by another file meanwhile.
void LinkOpenFile(const LiveFile& file, const std::string& newName);
// Renames from to to, replacing what to names. When both already name the
// same file (where rename(2) does nothing), from is removed.
void ReplaceName(const std::string& from, const std::string& to);
// Removes a name; true when it existed.
bool RemoveName(const std::string& hostPath);
// Makes the directory's entries (creations, renames, removals) durable.
void SyncDirectory(const std::string& dir);

}  // namespace vornix
