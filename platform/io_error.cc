#include "platform/io_error.h"

#include <cerrno>

namespace vornix {

std::string DescribeDosError(int code) {
  switch (code) {
    case 2:
      return "file not found";
    case 3:
      return "path not found";
    case 4:
      return "too many open files";
    case 5:
      return "file access denied";
    case 6:
      return "invalid file handle";
    case 12:
      return "invalid file access code";
    case 17:
      return "not the same device";
    case 100:
      return "disk read error";
    case 101:
      return "disk write error";
    case 102:
      return "file not assigned";
    case 103:
      return "file not open";
    case 104:
      return "file not open for input";
    case 105:
      return "file not open for output";
    case 150:
      return "disk is write-protected";
    default:
      return "I/O error";
  }
}

IoError::IoError(int code, std::string hostPath)
    : std::runtime_error("Runtime error " + std::to_string(code) + ": " + DescribeDosError(code) +
                         ": " + hostPath),
      code_(code),
      path_(std::move(hostPath)) {}

std::string FormatIoError(const IoError& error) {
  return error.what();
}

int DosErrorFromErrno(int err, IoKind kind) {
  switch (err) {
    case ENOENT:
      return dos_error::kFileNotFound;
    case ENOTDIR:
      return dos_error::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return dos_error::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
    case ENOTEMPTY:
      return dos_error::kAccessDenied;
    case EXDEV:
      return dos_error::kNotSameDevice;
    case EBADF:
      return dos_error::kInvalidHandle;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return dos_error::kDiskWrite;
    default:
      break;
  }
  switch (kind) {
    case IoKind::kRead:
      return dos_error::kDiskRead;
    case IoKind::kWrite:
      return dos_error::kDiskWrite;
    default:
      return dos_error::kAccessDenied;
  }
}

}  // namespace vornix
