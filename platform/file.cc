#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_path.h"
#include "platform/env.h"
#include "platform/host_paths.h"
#include "platform/io_error.h"
#include "platform/write_target.h"

namespace vornix {

namespace {

// Flushes an open directory to the disk, so that a rename in it survives a
// crash; best effort: the rename is done whatever the answer.
void SyncOpenDirectory(int dir) {
  int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// The file st describes, found as name in its directory, is one of kept:
// the file a kept name stood for, or what a kept name of the same last
// component stands for now (only those names are looked at again).
bool IsKept(std::span<const KeptFile> kept, const struct stat& st, const std::string& name) {
  const FileId id{st.st_dev, st.st_ino};
  for (const KeptFile& file : kept) {
    if (file.id == id) return true;
  }
  for (const KeptFile& file : kept) {
    const size_t slash = file.hostPath.rfind('/');
    const std::string_view base = std::string_view(file.hostPath).substr(slash + 1);
    struct stat now;
    if (base == name && stat(file.hostPath.c_str(), &now) == 0 &&
        FileId{now.st_dev, now.st_ino} == id) {
      return true;
    }
  }
  return false;
}

}  // namespace

File File::Open(std::string_view dosName, Access access) {
  DosNames names;
  return Open(names, dosName, access);
}

File File::Open(DosNames& names, std::string_view dosName, Access access) {
  std::string path = names.HostPath(dosName);
  const int flags = (access == Access::kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  // Without waiting: a FIFO's open would wait for a writer, a device's reads
  // for ever. Only a regular file is an input.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK);
  if (fd < 0 && errno == EWOULDBLOCK) {
    // A lease held on a regular file: the open waits until its holder lets
    // go, as the BBS's own opens of it do.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      fd = ::open(path.c_str(), flags);
    } else {
      errno = EWOULDBLOCK;
    }
  }
  if (fd < 0) {
    const int err = errno;
    // A socket cannot be opened at all; it is no regular file either.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
      throw IoError(dos_error::kAccessDenied, path, kNotRegularReason);
    }
    ThrowOpenError(err, path, dosName);
  }
  struct stat st;
  if (fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) throw IoError(dos_error::kAccessDenied, path, ErrnoReason(EISDIR));
    throw IoError(dos_error::kAccessDenied, path, kNotRegularReason);
  }
  (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return File(fd, path);
}

File File::Create(std::string_view dosName) {
  DosNames names;
  return Create(names, dosName);
}

File File::Create(DosNames& names, std::string_view dosName) {
  std::string path = names.HostPath(dosName);
  // Links as for a replacement: only this user's or root's are followed.
  const WriteTarget target = ResolveWriteTarget(path, dosName);
  const PathChange change(&names, target.shownPath());
  // O_NONBLOCK: the open of a FIFO never waits for a reader.
  int fd = ::openat(target.dir(), target.name().c_str(),
                    O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (fd < 0) ThrowOpenError(errno, path, dosName);
  (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return File(fd, path);
}

File File::CreateReplacement(std::string_view dosName, std::span<const KeptFile> sources) {
  DosNames names;
  return CreateReplacement(names, dosName, sources);
}

File File::CreateReplacement(DosNames& names, std::string_view dosName,
                             std::span<const KeptFile> sources) {
  std::string path = names.HostPath(dosName);
  WriteTarget target = ResolveWriteTarget(path, dosName);
  const char* name = target.name().c_str();
  struct stat st;
  const bool exists = fstatat(target.dir(), name, &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists) {
    if (IsKept(sources, st, target.name()))
      throw IoError(dos_error::kAccessDenied, path, kMadeFromReason);
    // The checks an open for writing makes: a directory, no permission.
    // O_NONBLOCK: a FIFO's open never waits for a reader.
    int probe = ::openat(target.dir(), name, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (probe < 0 && !(errno == EWOULDBLOCK && S_ISREG(st.st_mode))) {
      ThrowOpenError(errno, path, dosName);
    }
    if (!S_ISREG(st.st_mode)) {
      // A device or a pipe (say /dev/null) is written as it is, never replaced.
      (void)fcntl(probe, F_SETFL, fcntl(probe, F_GETFL) & ~O_NONBLOCK);
      return File(probe, path);
    }
    if (probe >= 0) ::close(probe);
  }
  // Beside the target, hidden; one left by a stopped run is made anew.
  const std::string temporary = "." + target.name() + ".new";
  const PathChange change(&names, target.shownPath());
  ::unlinkat(target.dir(), temporary.c_str(), 0);
  int fd = ::openat(target.dir(), temporary.c_str(),
                    O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  // In the target's directory the temporary file fails as the target would.
  if (fd < 0) ThrowOpenError(errno, path, dosName);
  // The bulletin keeps the permissions it had.
  if (exists) (void)::fchmod(fd, st.st_mode & 07777);
  File file(fd, path);
  file.temporary_ = temporary;
  file.target_ = target.name();
  file.shownTarget_ = target.shownPath();
  file.dir_ = target.Release();
  // Only a cache outlives the call; a name resolved afresh needs no telling.
  if (names.Caching()) file.names_ = &names;
  return file;
}

void File::CheckReplacement(std::string_view dosName, std::span<const KeptFile> sources) {
  DosNames names;
  CheckReplacement(names, dosName, sources);
}

void File::CheckReplacement(DosNames& names, std::string_view dosName,
                            std::span<const KeptFile> sources) {
  const std::string path = names.HostPath(dosName);
  std::optional<WriteTarget> target;
  try {
    target.emplace(ResolveWriteTarget(path, dosName));
  } catch (const IoError& e) {
    if (e.code() == dos_error::kPathNotFound) return;
    throw;
  }
  const char* name = target->name().c_str();
  struct stat st;
  const bool exists = fstatat(target->dir(), name, &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists) {
    if (IsKept(sources, st, target->name()))
      throw IoError(dos_error::kAccessDenied, path, kMadeFromReason);
    // What the open's probe meets: a directory, no permission.
    if (S_ISDIR(st.st_mode)) ThrowOpenError(EISDIR, path, dosName);
    if (faccessat(target->dir(), name, W_OK, AT_EACCESS) != 0) ThrowOpenError(errno, path, dosName);
    // A device or a pipe is written as it is: no temporary file.
    if (!S_ISREG(st.st_mode)) return;
  }
  // The temporary file is made in the directory the name leads to.
  if (faccessat(target->dir(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
    ThrowOpenError(errno, path, dosName);
  }
}

void File::CheckFault(FileOp op) {
  if (watcher_ != nullptr) watcher_->BeforeFileOp(op, path_);
}

File::File(File&& other) noexcept
    : fd_(other.fd_),
      position_(other.position_),
      path_(std::move(other.path_)),
      watcher_(other.watcher_),
      names_(other.names_),
      dir_(other.dir_),
      temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)),
      shownTarget_(std::move(other.shownTarget_)) {
  other.fd_ = -1;
  other.dir_ = -1;
  other.temporary_.clear();
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = other.fd_;
    position_ = other.position_;
    path_ = std::move(other.path_);
    watcher_ = other.watcher_;
    names_ = other.names_;
    dir_ = other.dir_;
    temporary_ = std::move(other.temporary_);
    target_ = std::move(other.target_);
    shownTarget_ = std::move(other.shownTarget_);
    other.fd_ = -1;
    other.dir_ = -1;
    other.temporary_.clear();
  }
  return *this;
}

File::~File() {
  Discard();
}

void File::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    ::unlinkat(dir_, temporary_.c_str(), 0);
    if (names_ != nullptr) names_->NoteChange(shownTarget_);
  }
  temporary_.clear();
  if (dir_ >= 0) ::close(dir_);
  dir_ = -1;
}

size_t File::Read(void* buffer, size_t n) {
  const size_t done = ReadAt(position_, buffer, n);
  position_ += int64_t(done);
  return done;
}

size_t File::ReadAt(int64_t offset, void* buffer, size_t n) {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  CheckFault(FileOp::kRead);
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < n) {
    ssize_t got = ::pread(fd_, out + done, n - done, offset + int64_t(done));
    if (got < 0) {
      const int err = errno;
      if (err == EINTR) continue;
      throw ErrnoError(err, IoKind::kRead, path_);
    }
    if (got == 0) break;
    done += size_t(got);
  }
  return done;
}

void File::ReadExact(void* buffer, size_t n) {
  const int64_t at = position_;
  const size_t got = Read(buffer, n);
  if (got != n)
    throw IoError(dos_error::kDiskRead, path_, ShortFileReason(at, n, at + int64_t(got)));
}

void File::Write(const void* buffer, size_t n) {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  CheckFault(FileOp::kWrite);
  size_t done = 0;
  auto* in = static_cast<const uint8_t*>(buffer);
  while (done < n) {
    ssize_t put = ::pwrite(fd_, in + done, n - done, position_ + int64_t(done));
    if (put < 0) {
      const int err = errno;
      if (err == EINTR) continue;
      throw ErrnoError(err, IoKind::kWrite, path_);
    }
    if (put == 0) throw IoError(dos_error::kDiskWrite, path_);
    done += size_t(put);
  }
  position_ += int64_t(done);
}

void File::Seek(int64_t position) {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  if (position < 0) throw IoError(dos_error::kDiskRead, path_, "seek before the start of the file");
  position_ = position;
}

int64_t File::Size() const {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  struct stat st;
  if (fstat(fd_, &st) != 0) throw ErrnoError(errno, IoKind::kRead, path_);
  return int64_t(st.st_size);
}

void File::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  if (!temporary_.empty()) {
    CloseReplacement(fd);
    return;
  }
  try {
    CheckFault(FileOp::kClose);
  } catch (...) {
    ::close(fd);  // a failed close still ends the descriptor
    throw;
  }
  if (::close(fd) != 0) throw ErrnoError(errno, IoKind::kWrite, path_);
}

void File::CloseReplacement(int fd) {
  const PathChange change(names_, shownTarget_);
  try {
    CheckFault(FileOp::kClose);
    // On the disk before the rename, so that a crash cannot leave the name
    // on a file whose bytes never arrived.
    if (::fsync(fd) != 0) throw ErrnoError(errno, IoKind::kWrite, path_);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) throw ErrnoError(errno, IoKind::kWrite, path_);
    CheckFault(FileOp::kRename);
    // One step, in the directory found when the file was made: the old file
    // stays whole until the new one has its name, and a link put under the
    // name meanwhile is replaced, never followed.
    if (::renameat(dir_, temporary_.c_str(), dir_, target_.c_str()) != 0) {
      throw ErrnoError(errno, IoKind::kOther, path_);
    }
  } catch (...) {
    if (fd >= 0) ::close(fd);
    Discard();
    throw;
  }
  temporary_.clear();
  SyncOpenDirectory(dir_);
  ::close(dir_);
  dir_ = -1;
}

std::string ReadWholeFile(std::string_view dosName) {
  return ReadWholeFile(File::Open(dosName, Access::kRead));
}

std::string ReadWholeFile(File file) {
  std::string bytes(size_t(std::max<int64_t>(file.Size() - file.position(), 0)), '\0');
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  file.Close();
  return bytes;
}

void File::Sync() {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  CheckFault(FileOp::kSync);
  if (::fsync(fd_) != 0) throw ErrnoError(errno, IoKind::kWrite, path_);
}

void WriteWholeFile(std::string_view dosName, std::string_view bytes) {
  File f = File::Create(dosName);
  f.Write(bytes.data(), bytes.size());
  f.Close();
}

}  // namespace vornix
