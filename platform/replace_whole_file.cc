#include "platform/replace_whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/dos_path.h"
#include "platform/faults.h"
#include "platform/io_error.h"

namespace vornix {

namespace {

// Closes the temporary and removes it unless Keep() was called.
class TemporaryFile {
 public:
  TemporaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // Closes the file; a failure to close is a failure to write.
  void Close() {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw IoError(DosErrorFromErrno(errno, IoKind::kWrite), path_);
  }
  void Keep() { kept_ = true; }

 private:
  int fd_;
  std::string path_;
  bool kept_ = false;
};

bool HostIsDirectory(const std::string& hostPath) {
  struct stat st;
  return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A new hidden file beside target, ".NAME.PID-N.tmp", so that two runs at
// once never write into one temporary.
TemporaryFile CreateTemporaryBeside(const std::string& dir, const std::string& name) {
  for (int attempt = 0;; ++attempt) {
    std::string path = dir + "." + name + "." + std::to_string(::getpid()) + "-" +
                       std::to_string(attempt) + ".tmp";
    CheckFault(FaultOp::kCreate, path);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return TemporaryFile(fd, path);
    int err = errno;
    if (err == EEXIST && attempt < 100) continue;  // left by an earlier run of this pid
    int code = DosErrorFromErrno(err, IoKind::kOpen);
    if (err == ENOENT && !HostIsDirectory(dir.empty() ? "." : dir)) {
      code = dos_error::kPathNotFound;
    }
    throw IoError(code, path);
  }
}

}  // namespace

void WriteWholeFileReplacing(std::string_view dosName, std::string_view bytes) {
  std::string target = HostPath(dosName);
  size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = target.substr(dir.size());
  if (name.empty()) throw IoError(dos_error::kAccessDenied, target);  // names a directory

  TemporaryFile temp = CreateTemporaryBeside(dir, name);
  CheckFault(FaultOp::kWrite, temp.path());
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(temp.fd(), bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      throw IoError(put < 0 ? DosErrorFromErrno(errno, IoKind::kWrite) : dos_error::kDiskWrite,
                    temp.path());
    }
    done += size_t(put);
  }
  // On the disk before the rename, so that a crash cannot leave the new name
  // on an empty file.
  CheckFault(FaultOp::kClose, temp.path());
  if (::fsync(temp.fd()) != 0) {
    throw IoError(DosErrorFromErrno(errno, IoKind::kWrite), temp.path());
  }
  temp.Close();
  CheckFault(FaultOp::kRename, target);
  if (::rename(temp.path().c_str(), target.c_str()) != 0) {
    throw IoError(DosErrorFromErrno(errno, IoKind::kOther), target);
  }
  temp.Keep();
  // The rename itself reaches the disk with the directory; a failure here
  // loses nothing that was there before, so it is not reported.
  int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace vornix
