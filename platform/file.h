// Files as the DOS file services gave them, on POSIX: every name is a
// DOS-style name (see dos_path.h) and every failure throws IoError.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The name operations (existence tests, renames, directories), used beside files.
#include "platform/directory.h"

namespace vornix {

class DosNames;
class Env;

enum class Access { kRead, kReadWrite };

// Which file a name stands for: names of one file share it.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};

// A file a program reads and must not replace: its host path and the file
// the path stood for when it was kept. A file put under that name later (a
// trimmed log is a new file under the old name) is kept too.
struct KeptFile {
  std::string hostPath;
  FileId id;
};

// The file operations a test's Env can make fail.
enum class FileOp { kOpen, kCreate, kRead, kWrite, kClose, kRename, kErase, kSync };

// A byte file with a position. Unbuffered: each Read or Write is one call.
class File {
 public:
  // Opens an existing regular file. Nothing waits: a FIFO, a device or a
  // socket under the name is access denied (5, "not a regular file"), and so
  // is a directory (5, "is a directory").
  // Each of these resolves dosName afresh; the same with a DosNames first
  // resolves it through that (the host Env's), and tells it of the change.
  static File Open(std::string_view dosName, Access access);
  static File Open(DosNames& names, std::string_view dosName, Access access);
  // Creates a file, truncating one of the same name (in any letter case).
  // A symbolic link is followed as CreateReplacement follows one (only this
  // user's or root's; another user's is access denied, 5).
  static File Create(std::string_view dosName);
  static File Create(DosNames& names, std::string_view dosName);
  // The one way every program replaces a file (bulletins, pages, reports):
  // the bytes go to a hidden temporary file beside the file dosName names,
  // which reaches the disk and then takes its name in one step at Close()
  // (the directory is flushed after the rename). A replacement that goes
  // without Close() (an error on its way out) is removed, and dosName stays
  // as it was. An existing file of that name in another letter case is the
  // one replaced.
  //
  // The name is resolved from open directories, one component at a time, and
  // the rename at Close() is made in the directory found then, so no link
  // swapped in meanwhile is ever followed. A symbolic link (the name itself,
  // or a directory above it) is followed, and its target replaced with the
  // link kept, only when it belongs to this user or to root; a link another
  // user made stops the open with access denied (5), naming dosName's host
  // path, the link in the reason. So does a name that leads to one of
  // sources (a file the new one is made from, by device and inode; the
  // reason is kMadeFromReason of io_error.h). The same
  // failures as Create stop the open: a missing directory (3), a directory of
  // that name or no permission (5); and so does a directory in which the
  // temporary file cannot be made (5). A device or a pipe of that name (say
  // /dev/null) is written as it is, never replaced, and its open never waits.
  static File CreateReplacement(std::string_view dosName, std::span<const KeptFile> sources = {});
  static File CreateReplacement(DosNames& names, std::string_view dosName,
                                std::span<const KeptFile> sources);
  // Throws what CreateReplacement would, without making or opening anything
  // (for checks made before anything is written): a link of another user, a
  // name that leads to one of sources, a directory under the name, a file
  // this user may not write, a directory the name leads to in which the
  // temporary file cannot be made. A directory missing on the way (which the
  // caller may make first) passes.
  static void CheckReplacement(std::string_view dosName, std::span<const KeptFile> sources = {});
  static void CheckReplacement(DosNames& names, std::string_view dosName,
                               std::span<const KeptFile> sources);

  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();  // closes without reporting; call Close() to learn of a failure

  // Reads up to n bytes at the position; fewer at the end of the file.
  size_t Read(void* buffer, size_t n);
  // Reads up to n bytes at offset, leaving the position alone; fewer at the
  // end of the file. Threads may read one file this way at the same time.
  size_t ReadAt(int64_t offset, void* buffer, size_t n);
  // Reads exactly n bytes; a short read is a disk read error (100).
  void ReadExact(void* buffer, size_t n);
  // Writes all n bytes at the position, or throws (a full disk is 101).
  void Write(const void* buffer, size_t n);
  void Seek(int64_t position);
  int64_t position() const { return position_; }
  int64_t Size() const;
  bool AtEnd() const { return position_ >= Size(); }
  // Flushes what was written to the disk (a failure is a disk write error).
  void Sync();
  // Closes; a replacement then takes its name. Reports a failure.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // The host descriptor, for host calls the file layer does not wrap (locks).
  int descriptor() const { return fd_; }
  const std::string& path() const { return path_; }
  // The Env asked before each read, write, sync and close (Env::BeforeFileOp):
  // a test's wrapper sets itself; nullptr (the host's files) asks none.
  void WatchedBy(Env* watcher) { watcher_ = watcher; }

 private:
  File(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  void CheckFault(FileOp op);
  void CloseReplacement(int fd);
  // Closes the descriptor and removes an unfinished replacement, silently.
  void Discard() noexcept;
  int fd_ = -1;
  int64_t position_ = 0;
  std::string path_;  // the host path errors name
  Env* watcher_ = nullptr;
  // The names a replacement tells of its rename at Close(); nullptr for none.
  DosNames* names_ = nullptr;
  // A replacement's directory (open), its temporary file's name and the
  // name it takes at Close() in that directory, and the target's path for
  // the name cache; -1 and empty for any other file.
  int dir_ = -1;
  std::string temporary_;
  std::string target_;
  std::string shownTarget_;
};

// Whole-file helpers for tools and tests.
std::string ReadWholeFile(std::string_view dosName);
void WriteWholeFile(std::string_view dosName, std::string_view bytes);
// The rest of an open file, read to its end.
std::string ReadWholeFile(File file);

}  // namespace vornix
