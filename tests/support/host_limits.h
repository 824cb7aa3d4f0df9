// Real host conditions a test can set up in its own process: a file size
// limit (a write past it fails as on a full disk) and file permissions that
// hold for root too.
#pragma once

#include <cstdint>

namespace vornix::testing {

// While it lives, writes that would take a file past bytes fail with EFBIG
// (error 101, as on a full disk); SIGXFSZ is ignored meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(int64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  uint64_t soft_;
  void (*handler_)(int);
};

// While it lives, file permissions stop this thread even when it runs as
// root: the capabilities that override them are set aside (they stay
// permitted and come back afterwards). Not for other threads or children.
class PermissionsHold {
 public:
  PermissionsHold();
  ~PermissionsHold();
  PermissionsHold(const PermissionsHold&) = delete;
  PermissionsHold& operator=(const PermissionsHold&) = delete;

 private:
  uint32_t effective_ = 0;
  bool changed_ = false;
};

}  // namespace vornix::testing
