// An exclusive advisory lock on an open file (flock(2)), so that two programs
// of the system never change the same configuration at once. The lock belongs
// to the open file and ends when it is released, the file is closed or the
// process ends in any way, kill -9 included: a stopped run never leaves a
// stale lock behind.
#pragma once

#include <optional>
#include <string>

namespace vornix {

class FileLock {
 public:
  // Takes the lock on fd without waiting. Nothing when another open file of
  // the same file holds it.
  static std::optional<FileLock> TryExclusive(int fd);

  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }
  void Release();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_;
};

// Who holds a lock on the file open as fd, as "vornix, process 1234", read from
// /proc/locks; empty when that cannot be told.
std::string LockHolder(int fd);

}  // namespace vornix
