// The one run-time I/O error: a failed file operation anywhere stops the
// program. It carries a DOS-style error number and the host path, and each
// program's main() reports it and exits with that number.
//
// The report's first line is "Runtime error n: text: path", the same for
// every cause with that number, so that scripts can read it; the lines after
// it, each indented by two blanks, say what the host found ("reason: is a
// directory") and what to do about it ("hint: ..."). Control bytes in any of
// it are shown escaped (\x1b), never sent to the terminal raw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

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
  // reason: what the host found, when the DOS text does not say it all
  // ("is a directory"); hint: advice to the sysop. Either may be empty.
  IoError(int code, std::string hostPath, std::string reason = {}, std::string hint = {});
  int code() const { return code_; }
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  const std::string& hint() const { return hint_; }

 private:
  int code_;
  std::string path_;
  std::string reason_;
  std::string hint_;
};

// The whole report, without a final line feed:
//   Runtime error 5: file access denied: /srv/bbs/allfiles.dat
//     reason: is a directory
// what() is its first line alone.
std::string FormatIoError(const IoError& error);

// The DOS error number for a failed host call's errno. kind tells which
// number an unspecific failure gets: a read (100), a write (101) or other (5).
enum class IoKind { kOpen, kRead, kWrite, kOther };
int DosErrorFromErrno(int err, IoKind kind);

// The host's words for errno, as a reason: "permission denied".
std::string ErrnoReason(int err);

// An IoError for a failed host call: the number from DosErrorFromErrno, the
// host's words as the reason.
IoError ErrnoError(int err, IoKind kind, std::string hostPath, std::string hint = {});

// The reason for an input that is a FIFO, a device or a socket: no program
// opens one to read, as its reads could wait for ever.
inline constexpr char kNotRegularReason[] = "not a regular file";

// The reason for a replacement refused because the file under its name is
// one of the files the new one is made from (the configuration, a log...).
inline constexpr char kMadeFromReason[] = "the file is one of the inputs it would be made from";

// The reason for a record that runs past the end of its file: "file is
// shorter than its record: 2497 bytes at offset 0, the file ends at 100".
std::string ShortFileReason(int64_t offset, size_t recordSize, int64_t fileEnd);

// text with every control byte (0x00 to 0x1F and 0x7F) written as \xNN, so
// that it can go to a terminal; keepLineFeeds leaves "\n" as it is, for
// reports of several lines.
std::string EscapeControls(std::string_view text, bool keepLineFeeds = false);

}  // namespace vornix
