#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_path.h"
#include "platform/host_paths.h"
#include "platform/io_error.h"

namespace vornix {

namespace {

// The file a path leads to: a symbolic link's target (relative targets count
// from the link's directory), followed through up to 40 links as the kernel
// does; the path itself when it is no link.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return path;
    target.resize(size_t(n));
    if (!target.empty() && target[0] != '/') target = ParentOf(path) + "/" + target;
    path = target;
  }
  return path;
}

// Flushes a directory to the disk, so that a rename in it survives a crash;
// best effort: the rename is done whatever the answer.
void SyncHostDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

std::string BaseName(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

}  // namespace

File File::Open(std::string_view dosName, Access access) {
  std::string path = HostPath(dosName);
  int fd = ::open(path.c_str(), (access == Access::kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) ThrowOpenError(errno, path, dosName);
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw IoError(dos_error::kAccessDenied, path, ErrnoReason(EISDIR));
  }
  return File(fd, path);
}

File File::Create(std::string_view dosName) {
  std::string path = HostPath(dosName);
  const PathChange change(path);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) ThrowOpenError(errno, path, dosName);
  return File(fd, path);
}

File File::CreateReplacement(std::string_view dosName) {
  std::string path = HostPath(dosName);
  std::string target = FollowLinks(path);
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists) {
    // The checks an open for writing makes: a directory, no permission.
    int probe = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (probe < 0) ThrowOpenError(errno, path, dosName);
    ::close(probe);
    // A device or a pipe (say /dev/null) is written as it is, never replaced.
    if (!S_ISREG(st.st_mode)) return Create(dosName);
  }
  // Beside the target, hidden; one left by a stopped run is made anew.
  const std::string temporary = ParentOf(target) + "/." + BaseName(target) + ".new";
  const PathChange change(temporary);
  ::unlink(temporary.c_str());
  int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // In the target's directory the temporary file fails as the target would.
  if (fd < 0) ThrowOpenError(errno, path, dosName);
  // The bulletin keeps the permissions it had.
  if (exists) (void)::fchmod(fd, st.st_mode & 07777);
  File file(fd, path);
  file.temporary_ = temporary;
  file.target_ = target;
  return file;
}

File::File(File&& other) noexcept
    : fd_(other.fd_),
      position_(other.position_),
      path_(std::move(other.path_)),
      faults_(other.faults_),
      temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)) {
  other.fd_ = -1;
  other.temporary_.clear();
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = other.fd_;
    position_ = other.position_;
    path_ = std::move(other.path_);
    faults_ = other.faults_;
    temporary_ = std::move(other.temporary_);
    target_ = std::move(other.target_);
    other.fd_ = -1;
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
    ::unlink(temporary_.c_str());
    NotePathChange(temporary_);
  }
  temporary_.clear();
}

size_t File::Read(void* buffer, size_t n) {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  CheckFault(FileOp::kRead);
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < n) {
    ssize_t got = ::pread(fd_, out + done, n - done, position_ + int64_t(done));
    if (got < 0) {
      const int err = errno;
      if (err == EINTR) continue;
      throw ErrnoError(err, IoKind::kRead, path_);
    }
    if (got == 0) break;
    done += size_t(got);
  }
  position_ += int64_t(done);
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
  const PathChange change(temporary_, target_);
  try {
    CheckFault(FileOp::kClose);
    // On the disk before the rename, so that a crash cannot leave the name
    // on a file whose bytes never arrived.
    if (::fsync(fd) != 0) throw ErrnoError(errno, IoKind::kWrite, path_);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) throw ErrnoError(errno, IoKind::kWrite, path_);
    CheckFault(FileOp::kRename);
    // One step: the old file stays whole until the new one has its name.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      throw ErrnoError(errno, IoKind::kOther, path_);
    }
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary_.c_str());
    temporary_.clear();
    throw;
  }
  temporary_.clear();
  SyncHostDirectory(ParentOf(target_));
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
