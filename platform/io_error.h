// The one run-time I/O error: a failed file operation anywhere stops the
// program. It carries a DOS-style error number and the host path, and each
// program's main() reports it as one line and exits with that number.
#pragma once

#include <stdexcept>
#include <string>

namespace vornix {

namespace dos_error {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kDiskRead = 100;
inline constexpr int kDiskWrite = 101;
inline constexpr int kFileNotOpen = 103;
}  // namespace dos_error

// "file not found", "disk write error", ...
std::string DescribeDosError(int code);

class IoError : public std::runtime_error {
 public:
  IoError(int code, std::string hostPath);
  int code() const { return code_; }
  const std::string& path() const { return path_; }

 private:
  int code_;
  std::string path_;
};

// "Runtime error 2: file not found: /srv/bbs/makewild.dat"
std::string FormatIoError(const IoError& error);

// The DOS error number for a failed host call's errno. kind tells which
// number an unspecific failure gets: a read (100), a write (101) or other (5).
enum class IoKind { kOpen, kRead, kWrite, kOther };
int DosErrorFromErrno(int err, IoKind kind);

}  // namespace vornix
