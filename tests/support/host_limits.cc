/*
 * Puts the test's own process or thread under a restriction in a constructor and lifts it in the
 * destructor, so the object's scope is the time it holds. Each constructor saves the state its
 * destructor puts back.
 */
#include "tests/support/host_limits.h"

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace vornix::testing {

FileSizeLimit::FileSizeLimit(int64_t bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("getrlimit failed");
  soft_ = limit.rlim_cur;
  // The signal's default action would end the process before the write could return its error.
  handler_ = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit moves. The hard limit stays, so the destructor may raise the soft one
  // again without privilege.
  limit.rlim_cur = rlim_t(bytes);
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = rlim_t(soft_);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, handler_);
}

namespace {
// The capabilities that let root past file permissions.
constexpr uint32_t kOverrides =
    1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH | 1u << CAP_FOWNER;
}  // namespace

PermissionsHold::PermissionsHold() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) throw std::runtime_error("capget failed");
  effective_ = data[0].effective;
  // With nothing to take away, changed_ stays false and the destructor leaves the thread alone.
  if ((effective_ & kOverrides) == 0) return;
  data[0].effective &= ~kOverrides;
  if (syscall(SYS_capset, &header, data) != 0) throw std::runtime_error("capset failed");
  changed_ = true;
}

PermissionsHold::~PermissionsHold() {
  if (!changed_) return;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  syscall(SYS_capget, &header, data);
  data[0].effective = effective_;
  syscall(SYS_capset, &header, data);
}

}  // namespace vornix::testing
