/*
 * Maps a failed host call to a DOS number and builds the text that reports it. ErrnoError joins
 * the two halves: DosErrorFromErrno picks the number from errno and the kind of call, ErrnoReason
 * supplies the host's words. The IoError constructor escapes the path into what(), while
 * FormatIoError escapes the reason and hint as it adds them, so path(), reason() and hint() keep
 * the raw text.
 */
#include "platform/io_error.h"

#include <cerrno>
#include <cstring>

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

// The base is built before the members, so hostPath is read for the message before path_ takes its
// contents.
IoError::IoError(int code, std::string hostPath, std::string reason, std::string hint)
    : std::runtime_error("Runtime error " + std::to_string(code) + ": " + DescribeDosError(code) +
                         ": " + EscapeControls(hostPath)),
      code_(code),
      path_(std::move(hostPath)),
      reason_(std::move(reason)),
      hint_(std::move(hint)) {}

std::string FormatIoError(const IoError& error) {
  std::string report = error.what();
  // The reason is escaped by itself, not the finished report: the line feed before it would
  // otherwise come out as \x0a.
  if (!error.reason().empty()) report += "\n  reason: " + EscapeControls(error.reason());
  if (!error.hint().empty()) report += "\n  hint: " + EscapeControls(error.hint());
  return report;
}

// The errno values listed win over kind: ENOSPC gives 101 even for an open. kind decides the rest,
// so EIO gives 100 for a read, 101 for a write and 5 otherwise.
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

std::string ErrnoReason(int err) {
  char buffer[256];
  std::string reason = strerror_r(err, buffer, sizeof buffer);  // the GNU form: returns the text
  // "Permission denied" reads as "permission denied" after "reason: "; a
  // word in capitals ("I/O") stays as it is.
  if (reason.size() >= 2 && reason[0] >= 'A' && reason[0] <= 'Z' && reason[1] >= 'a' &&
      reason[1] <= 'z')
    reason[0] = char(reason[0] - 'A' + 'a');
  return reason;
}

IoError ErrnoError(int err, IoKind kind, std::string hostPath, std::string hint) {
  // "file not found" says all that ENOENT does.
  std::string reason = err == ENOENT ? std::string() : ErrnoReason(err);
  return IoError(DosErrorFromErrno(err, kind), std::move(hostPath), std::move(reason),
                 std::move(hint));
}

std::string ShortFileReason(int64_t offset, size_t recordSize, int64_t fileEnd) {
  return "file is shorter than its record: " + std::to_string(recordSize) + " bytes at offset " +
         std::to_string(offset) + ", the file ends at " + std::to_string(fileEnd);
}

std::string EscapeControls(std::string_view text, bool keepLineFeeds) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, a byte such as 0x82 would be negative, pass the < 0x20 test and index
    // kHex below its start.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 || byte == 0x7F) && !(keepLineFeeds && c == '\n')) {
      out += "\\x";
      // High half first: 0x1B gives kHex[1] and kHex[11], so \x1b.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace vornix
