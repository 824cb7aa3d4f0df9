/*
 * Wraps host calls on files and names so that failures come out as IoError, while the fact lookups
 * return nothing instead. The openers hand a descriptor to a LiveFile, which owns it until Close,
 * a move or the destructor. Reads, writes, truncation, syncs and closes pass through CheckFault,
 * where a watcher can step in. The free functions below work on names and directories. For a
 * replacement to survive a crash, the new file needs Sync before ReplaceName, and the directory
 * needs SyncDirectory after it.
 */
#include "platform/live_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/dos_path.h"
#include "platform/env.h"
#include "platform/io_error.h"

namespace vornix {

namespace {

FileFacts FactsFromStat(const struct stat& st) {
  FileFacts facts;
  facts.id = FileId{st.st_dev, st.st_ino};
  facts.size = int64_t(st.st_size);
  facts.owner = st.st_uid;
  facts.group = st.st_gid;
  // Drops the file type bits and keeps permissions, set-id and sticky bits: 0100644 becomes 0644.
  // The type survives only in regular.
  facts.mode = st.st_mode & 07777;
  facts.regular = S_ISREG(st.st_mode);
  facts.writtenAt = int64_t(st.st_mtim.tv_sec);
  return facts;
}

bool IsDirectoryPath(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ENOENT is "file not found" when the directory is there, else "path not found".
[[noreturn]] void ThrowNameError(int err, const std::string& path) {
  int code = DosErrorFromErrno(err, IoKind::kOpen);
  if (err == ENOENT && !IsDirectoryPath(DirectoryOf(path))) code = dos_error::kPathNotFound;
  // ENOENT gets no reason, as the DOS text already says it; other errors carry the host's words.
  throw IoError(code, path, err == ENOENT ? std::string() : ErrnoReason(err));
}

}  // namespace

std::optional<FileFacts> FactsOf(const std::string& hostPath) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return std::nullopt;
  return FactsFromStat(st);
}

std::optional<FileFacts> FactsOfOpenFile(int descriptor) {
  struct stat st;
  if (fstat(descriptor, &st) != 0) return std::nullopt;
  return FactsFromStat(st);
}

std::optional<FileFacts> LinkFactsOf(const std::string& hostPath) {
  struct stat st;
  if (lstat(hostPath.c_str(), &st) != 0) return std::nullopt;
  return FactsFromStat(st);
}

std::optional<std::string> ResolvedPath(const std::string& hostPath) {
  // Given no buffer, realpath allocates the result with malloc, so it is copied and then freed
  // here.
  char* resolved = realpath(hostPath.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string path(resolved);
  free(resolved);
  return path;
}

// Trailing slashes go first, so "/srv/bbs/" gives "/srv"; "a.dat" gives "." and "/a" gives "/".
std::string DirectoryOf(const std::string& hostPath) {
  std::string p = hostPath;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

// "/srv/bbs/" gives "bbs"; "/" alone gives an empty string.
std::string BaseNameOf(const std::string& hostPath) {
  std::string p = hostPath;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// ---- LiveFile ----

LiveFile LiveFile::OpenForReading(const std::string& hostPath) {
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    // O_NOFOLLOW makes open fail with ELOOP on a final symbolic link, reported here as plain
    // access denied.
    if (errno == ELOOP) throw IoError(dos_error::kAccessDenied, hostPath);
    ThrowNameError(errno, hostPath);
  }
  // From here the object owns fd, so the throw below closes it.
  LiveFile file(fd, hostPath);
  if (!file.Facts().regular) throw IoError(dos_error::kAccessDenied, hostPath, kNotRegularReason);
  // Reads of a regular file never block; the flag only kept the open from
  // waiting on a FIFO.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return file;
}

LiveFile LiveFile::OpenForAppending(const std::string& hostPath) {
  // Without O_NOFOLLOW a final symbolic link is followed. A FIFO that nobody reads fails in open
  // itself with ENXIO instead of waiting; one with a reader is caught by the regular check.
  int fd = ::open(hostPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) ThrowNameError(errno, hostPath);
  LiveFile file(fd, hostPath);
  if (!file.Facts().regular) throw IoError(dos_error::kAccessDenied, hostPath, kNotRegularReason);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return file;
}

LiveFile LiveFile::OpenForUpdate(const std::string& hostPath) {
  int fd = ::open(hostPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  // A final symbolic link ends here too, and unlike in OpenForReading its error carries the host's
  // reason.
  if (fd < 0) ThrowNameError(errno, hostPath);
  LiveFile file(fd, hostPath);
  if (!file.Facts().regular) throw IoError(dos_error::kAccessDenied, hostPath, kNotRegularReason);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return file;
}

LiveFile LiveFile::CreateNew(const std::string& hostPath, bool append) {
  // O_EXCL makes the test for an existing name and the creation one step, so of two programs
  // creating the same name just one succeeds. Even a dangling symbolic link counts as existing.
  int flags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | (append ? O_APPEND : 0);
  int fd = ::open(hostPath.c_str(), flags, 0600);
  if (fd < 0) ThrowNameError(errno, hostPath);
  return LiveFile(fd, hostPath);
}

void LiveFile::CheckFault(FileOp op) const {
  if (watcher_ != nullptr) watcher_->BeforeFileOp(op, path_);
}

LiveFile::LiveFile(LiveFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), watcher_(other.watcher_) {
  // The descriptor has one owner: with -1 the source's destructor closes nothing.
  other.fd_ = -1;
}

LiveFile& LiveFile::operator=(LiveFile&& other) noexcept {
  // Without this test, assigning an object to itself would close its own descriptor.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    watcher_ = other.watcher_;
    other.fd_ = -1;
  }
  return *this;
}

LiveFile::~LiveFile() {
  if (fd_ >= 0) ::close(fd_);
}

FileFacts LiveFile::Facts() const {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  struct stat st;
  if (fstat(fd_, &st) != 0) throw ErrnoError(errno, IoKind::kRead, path_);
  return FactsFromStat(st);
}

// pread leaves the descriptor's file position alone. Short reads are continued until n bytes are
// in or the end is met: 20 bytes at offset 90 of a 100-byte file give 10, then 0, and 10 is
// returned.
size_t LiveFile::ReadAt(int64_t offset, void* buffer, size_t n) const {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  CheckFault(FileOp::kRead);
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < n) {
    ssize_t got = ::pread(fd_, out + done, n - done, off_t(offset + int64_t(done)));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw ErrnoError(errno, IoKind::kRead, path_);
    }
    if (got == 0) break;
    done += size_t(got);
  }
  return done;
}

// A size beyond the present end lengthens the file with zero bytes.
void LiveFile::Truncate(int64_t size) {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  CheckFault(FileOp::kWrite);
  while (::ftruncate(fd_, off_t(size)) != 0) {
    if (errno != EINTR) throw ErrnoError(errno, IoKind::kWrite, path_);
  }
}

// One call may take several host writes, so when a later one fails, the bytes already written stay
// in the file.
void LiveFile::Write(const void* buffer, size_t n) {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  CheckFault(FileOp::kWrite);
  auto* in = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < n) {
    ssize_t put = ::write(fd_, in + done, n - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw ErrnoError(errno, IoKind::kWrite, path_);
    }
    // No progress and no errno: trying again could loop for ever, so it counts as a disk write
    // error.
    if (put == 0) throw IoError(dos_error::kDiskWrite, path_);
    done += size_t(put);
  }
}

// On Linux pwrite appends to a descriptor opened with O_APPEND whatever the offset, so the offset
// holds only for files opened without it.
void LiveFile::WriteAt(int64_t offset, const void* buffer, size_t n) {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  CheckFault(FileOp::kWrite);
  auto* in = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < n) {
    ssize_t put = ::pwrite(fd_, in + done, n - done, off_t(offset + int64_t(done)));
    if (put < 0) {
      if (errno == EINTR) continue;
      throw ErrnoError(errno, IoKind::kWrite, path_);
    }
    if (put == 0) throw IoError(dos_error::kDiskWrite, path_);
    done += size_t(put);
  }
}

void LiveFile::Sync() {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  CheckFault(FileOp::kWrite);
  while (fsync(fd_) != 0) {
    if (errno == EINTR) continue;
    // A file system that cannot sync (some special ones) has nothing to lose.
    if (errno == EINVAL || errno == EROFS) return;
    throw ErrnoError(errno, IoKind::kWrite, path_);
  }
}

bool LiveFile::TakeOwnerAndMode(const FileFacts& like) {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  FileFacts mine = Facts();
  // A file that already matches skips fchown, so a user without the right to change owners can
  // still go on to the mode.
  if (mine.owner != like.owner || mine.group != like.group) {
    if (fchown(fd_, like.owner, like.group) != 0) {
      if (errno != EPERM && errno != EACCES) {
        throw ErrnoError(errno, IoKind::kOther, path_);
      }
      // Returns before fchmod, so the mode stays as it was.
      return false;
    }
  }
  // After the owner: a change of owner may clear set-id bits.
  if (fchmod(fd_, like.mode) != 0) throw ErrnoError(errno, IoKind::kOther, path_);
  return true;
}

void LiveFile::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  // Forgotten before the close, so that neither a second Close nor the destructor closes a number
  // the host may have given to another file since.
  fd_ = -1;
  // The descriptor goes in any case; a failure is reported after.
  int rc = ::close(fd);
  // Saved at once, as the watcher's code may change errno.
  int err = errno;
  // Asked after the close, unlike in the other operations: a watcher that throws leaves no
  // descriptor open.
  CheckFault(FileOp::kClose);
  // On Linux the descriptor is gone even after EINTR, so that is no failure and must not be
  // retried.
  if (rc != 0 && err != EINTR) throw ErrnoError(err, IoKind::kWrite, path_);
}

// With from 0 and to 600000 the chunks are 262144, 262144 and 75712 bytes. An empty or reversed
// range copies nothing and returns 0.
int64_t CopyRange(const LiveFile& source, int64_t from, int64_t to, LiveFile& target) {
  std::vector<char> buffer(256 * 1024);
  int64_t done = 0;
  while (from + done < to) {
    size_t want = size_t(std::min<int64_t>(to - from - done, int64_t(buffer.size())));
    size_t got = source.ReadAt(from + done, buffer.data(), want);
    if (got == 0) break;
    target.Write(buffer.data(), got);
    done += int64_t(got);
  }
  return done;
}

// ---- names ----

void LinkFile(const std::string& existing, const std::string& newName) {
  if (::link(existing.c_str(), newName.c_str()) == 0) return;
  int err = errno;
  if (err == EEXIST) throw IoError(dos_error::kAccessDenied, newName);
  // ENOENT can mean either name, so existing is looked up to blame the right one.
  if (err == ENOENT && !FactsOf(existing)) ThrowNameError(err, existing);
  ThrowNameError(err, newName);
}

void LinkOpenFile(const LiveFile& file, const std::string& newName) {
  // This entry leads to the open file itself, and AT_SYMLINK_FOLLOW makes linkat link that file
  // rather than the entry.
  const std::string self = "/proc/self/fd/" + std::to_string(file.descriptor());
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, newName.c_str(), AT_SYMLINK_FOLLOW) == 0) return;
  int err = errno;
  if (err == EEXIST) throw IoError(dos_error::kAccessDenied, newName);
  // Without /proc the file is linked by its name.
  if (err == ENOENT && !FactsOf(self)) {
    LinkFile(file.path(), newName);
    return;
  }
  // ENOENT also comes here while /proc answers, for instance when newName's directory is missing.
  // Linking by path instead could then pick up another file that has taken the name.
  ThrowNameError(err, newName);
}

void ReplaceName(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    int err = errno;
    // Looks at the link itself, because rename moves a symbolic link and not its target.
    if (err == ENOENT && !LinkFactsOf(from)) ThrowNameError(err, from);
    ThrowNameError(err, to);
  }
  // rename(2) leaves both names when they are names of one file.
  std::optional<FileFacts> left = LinkFactsOf(from);
  std::optional<FileFacts> there = LinkFactsOf(to);
  // After an ordinary rename from is gone and left is empty. A new file that another program has
  // put there meanwhile has a different id and is kept.
  if (left && there && left->id == there->id) RemoveName(from);
}

// A name that is already gone is a false result, not an error, so removing twice does no harm. A
// symbolic link is removed itself, not its target.
bool RemoveName(const std::string& hostPath) {
  if (::unlink(hostPath.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  ThrowNameError(errno, hostPath);
}

void SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowNameError(errno, dir);
  int rc;
  while ((rc = fsync(fd)) != 0 && errno == EINTR) {
  }
  // Saved before close, which may overwrite errno.
  int err = errno;
  ::close(fd);
  // As in Sync, a file system that cannot sync is no failure.
  if (rc != 0 && err != EINVAL && err != EROFS) {
    throw ErrnoError(err, IoKind::kWrite, dir);
  }
}

}  // namespace vornix
