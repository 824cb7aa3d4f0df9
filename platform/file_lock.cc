/*
 * Takes and drops a flock lock on a descriptor it never closes, and finds the process behind a
 * competing lock by matching device and inode in /proc/locks. When TryExclusive gives nothing,
 * LockHolder on the same descriptor can name the holder.
 */
#include "platform/file_lock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace vornix {

std::optional<FileLock> FileLock::TryExclusive(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return std::nullopt;
  }
  return FileLock(fd);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far goes first; overwriting fd_ would leave it held with no object to
    // release it.
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void FileLock::Release() {
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
  fd_ = -1;
}

std::string LockHolder(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return {};
  // /proc/locks names a file as major:minor:inode, the device numbers in hex.
  char device[64];
  std::snprintf(device, sizeof device, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long>(st.st_ino));
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"
    std::istringstream fields(line);
    std::string number, kind, mode, access, pid, file;
    if (!(fields >> number >> kind >> mode >> access >> pid >> file)) continue;
    // A waiter's line has "->" where the kind stands, so it is passed over, as is a lock of this
    // process.
    if (kind != "FLOCK" || file != device || pid == std::to_string(getpid())) continue;
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string name;
    std::getline(comm, name);
    return name.empty() ? "process " + pid : name + ", process " + pid;
  }
  return {};
}

}  // namespace vornix
