/*
 * Takes and gives up a write lease on a descriptor, notes when the kernel breaks it, and looks
 * through /proc for other processes with the same file open. Take first installs the shared SIGIO
 * handler, then tries for the lease until the time is up; Release undoes the two in reverse order.
 * The handler sets a flag that TakeLeaseBreakNote reads and clears. FileOpenElsewhere needs no
 * lease and keeps no state.
 */
#include "platform/log_lease.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

namespace vornix {

namespace {

std::atomic<bool> g_breakNoted{false};

void NoteLeaseBreak(int) {
  g_breakNoted.store(true, std::memory_order_relaxed);
}

// SIGIO is caught while at least one lease is held, and its previous action
// comes back with the last one.
class LeaseSignal {
 public:
  static void Acquire() {
    std::lock_guard<std::mutex> lock(Mutex());
    // Two leases count 0 to 1 to 2 and install once; only the step back from 1 to 0 restores
    // previous_, so the handler is never saved as its own predecessor.
    if (users_++ > 0) return;
    struct sigaction action {};
    action.sa_handler = NoteLeaseBreak;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGIO, &action, &previous_);
  }
  static void Release() {
    std::lock_guard<std::mutex> lock(Mutex());
    if (users_ == 0 || --users_ > 0) return;
    sigaction(SIGIO, &previous_, nullptr);
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static inline int users_ = 0;
  static inline struct sigaction previous_ {};
};

}  // namespace

WriteLease::WriteLease(WriteLease&& other) noexcept : fd_(other.fd_), held_(other.held_) {
  other.fd_ = -1;
  other.held_ = false;
}

WriteLease& WriteLease::operator=(WriteLease&& other) noexcept {
  if (this != &other) {
    // The lease held here goes first: once fd_ is overwritten it could no longer be let go, and
    // its count in LeaseSignal would stay.
    Release();
    fd_ = other.fd_;
    held_ = other.held_;
    other.fd_ = -1;
    other.held_ = false;
  }
  return *this;
}

LeaseAttempt WriteLease::Take(std::chrono::milliseconds wait) {
  if (held_) return LeaseAttempt::kHeld;
  if (fd_ < 0) return LeaseAttempt::kUnavailable;
  // The handler must be in place before the lease exists: a break may come
  // at once.
  LeaseSignal::Acquire();
  const auto until = std::chrono::steady_clock::now() + wait;
  while (true) {
    if (fcntl(fd_, F_SETLEASE, F_WRLCK) == 0) {
      held_ = true;
      return LeaseAttempt::kHeld;
    }
    int err = errno;
    if (err != EAGAIN && err != EBUSY && err != EINTR) {
      LeaseSignal::Release();
      return LeaseAttempt::kUnavailable;
    }
    // Checked after a failed try, so a wait of 0 still tries once. An interrupted call is retried
    // at once, even past the deadline.
    if (err != EINTR && std::chrono::steady_clock::now() >= until) {
      LeaseSignal::Release();
      return LeaseAttempt::kBusy;
    }
    if (err != EINTR) PauseFor(std::chrono::milliseconds(2));
  }
}

bool WriteLease::Intact() const {
  return held_ && fcntl(fd_, F_GETLEASE) == F_WRLCK;
}

void WriteLease::Release() {
  if (!held_) return;
  held_ = false;
  // The lease goes before the handler, since a break in between would otherwise meet the previous
  // SIGIO action.
  fcntl(fd_, F_SETLEASE, F_UNLCK);
  LeaseSignal::Release();
}

bool TakeLeaseBreakNote() {
  return g_breakNoted.exchange(false, std::memory_order_relaxed);
}

OpenElsewhere FileOpenElsewhere(dev_t dev, ino_t ino) {
  DIR* proc = opendir("/proc");
  if (!proc) return OpenElsewhere::kUnknown;
  const std::string self = std::to_string(getpid());
  // One unreadable process turns this to kUnknown, but the scan goes on because a later one may
  // still give kYes.
  OpenElsewhere answer = OpenElsewhere::kNo;
  while (dirent* entry = readdir(proc)) {
    const char* pid = entry->d_name;
    if (*pid < '0' || *pid > '9' || self == pid) continue;
    const std::string fdDir = std::string("/proc/") + pid + "/fd";
    DIR* fds = opendir(fdDir.c_str());
    if (!fds) {
      // A process that ended meanwhile has no descriptors; one of another
      // user cannot be looked into.
      if (errno != ENOENT) answer = OpenElsewhere::kUnknown;
      continue;
    }
    while (dirent* fdEntry = readdir(fds)) {
      if (fdEntry->d_name[0] == '.') continue;
      struct stat st;
      // stat follows the descriptor's link to its file without opening it,
      // so it breaks no lease.
      if (stat((fdDir + "/" + fdEntry->d_name).c_str(), &st) == 0 && st.st_dev == dev &&
          st.st_ino == ino) {
        closedir(fds);
        closedir(proc);
        return OpenElsewhere::kYes;
      }
    }
    closedir(fds);
  }
  closedir(proc);
  return answer;
}

void PauseFor(std::chrono::milliseconds time) {
  if (time.count() <= 0) return;
  struct timespec left {
    time_t(time.count() / 1000), long(time.count() % 1000) * 1000000L
  };
  // nanosleep leaves the unslept rest in left, so a signal does not shorten the pause.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace vornix
