// Write leases (fcntl F_SETLEASE) on a file that other programs append to.
//
// While a process holds a write lease on an open file, no other process
// can open that file, or truncate it, without the kernel first telling the
// holder (a lease break) and holding the opener back until the holder lets
// go or the system's lease-break time (/proc/sys/fs/lease-break-time, 45 s
// by default) has passed. A write lease is granted only while no other open
// file of the same file exists (this process's own included), only to the
// file's owner or a process with CAP_LEASE, and only on file systems that
// support leases. Links, renames and unlinks never break a lease.
//
// A lease break is signalled with SIGIO, whose default action ends the
// process. While any lease is held the process catches SIGIO (the handler
// only notes that a break arrived) and restores the previous action when
// the last lease goes.
#pragma once

#include <sys/types.h>

#include <chrono>

namespace vornix {

enum class LeaseAttempt {
  kHeld,         // the lease is held
  kBusy,         // another open file of the file exists
  kUnavailable,  // not the owner, no CAP_LEASE, or no leases on this file system
};

// A write lease on one open descriptor; released when it goes.
class WriteLease {
 public:
  WriteLease() = default;
  explicit WriteLease(int fd) : fd_(fd) {}
  WriteLease(WriteLease&& other) noexcept;
  WriteLease& operator=(WriteLease&& other) noexcept;
  WriteLease(const WriteLease&) = delete;
  WriteLease& operator=(const WriteLease&) = delete;
  ~WriteLease() { Release(); }

  // Tries to take the lease, again and again for up to `wait` while the
  // file is busy. Never throws: a failed host call is kUnavailable.
  LeaseAttempt Take(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // True while the lease is held and no break has started.
  bool Intact() const;
  // Lets go of the lease (an opener held back goes on at once).
  void Release();
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// True when a lease break was signalled to this process since the last call.
bool TakeLeaseBreakNote();

// Whether another process has a file open, told from /proc/<pid>/fd.
enum class OpenElsewhere { kNo, kYes, kUnknown };
// kUnknown when some process's descriptors cannot be read (another user's,
// for a process without the rights) or /proc is not there.
OpenElsewhere FileOpenElsewhere(dev_t dev, ino_t ino);

// Waits without using the date clock (a monotonic sleep).
void PauseFor(std::chrono::milliseconds time);

}  // namespace vornix
