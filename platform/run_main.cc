#include "platform/run_main.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "common/exit_codes.h"
#include "platform/io_error.h"
#include "platform/program_error.h"
#include "platform/reading_scope.h"

namespace vornix {

namespace {

// Memory set aside at the start and given back when memory has run out, so
// that the report of it can still be put together.
constexpr size_t kReserve = 256 * 1024;

void NoteWhereMemoryRanOut() {
  NoteMemoryRanOut();
  throw std::bad_alloc();
}

// Whatever the text holds (a path, a name from a file), no control byte
// reaches the terminal.
void Report(const std::string& text) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", EscapeControls(text, true).c_str());
}

// Holds a closed standard descriptor with a device, so that no file the
// program opens takes its number (and a bulletin gets the reports or the
// output). Returns true when it was closed.
bool HoldClosed(int fd, const char* device, int flags) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  const int held = open(device, flags);
  if (held >= 0 && held != fd) {
    dup2(held, fd);
    close(held);
  }
  return true;
}

// Standard input and error are held by /dev/null; standard output by
// /dev/full, so that whatever is written to it fails. Returns true when
// standard output was closed.
bool HoldClosedStandardOutput() {
  HoldClosed(STDIN_FILENO, "/dev/null", O_RDONLY);
  const bool closed = HoldClosed(STDOUT_FILENO, "/dev/full", O_WRONLY);
  HoldClosed(STDERR_FILENO, "/dev/null", O_WRONLY);
  return closed;
}

// True when standard output is a pipe or socket whose reader has gone.
bool ReaderHasGone() {
  struct stat st {};
  if (fstat(STDOUT_FILENO, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    return false;
  }
  pollfd p{STDOUT_FILENO, POLLOUT, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLERR) != 0;
}

// Set by RunMain when standard output was closed at the start.
bool standardOutputClosed = false;

}  // namespace

IoError StandardOutputError(int err) {
  return IoError(dos_error::kDiskWrite, "standard output",
                 standardOutputClosed ? "standard output is closed" : ErrnoReason(err));
}

std::optional<std::string> StandardOutputFailure(bool wasClosed) {
  // std::cout writes through stdout (and its flush flushes stdout too).
  errno = 0;
  const bool flushFailed = std::fflush(stdout) != 0;
  const int err = errno;
  std::cout.flush();
  if (!flushFailed && !std::ferror(stdout) && !std::cout.fail()) return std::nullopt;
  // Output nobody reads any more (vornix | head -1) is no failure.
  if (!wasClosed && (err == EPIPE || ReaderHasGone())) return std::nullopt;
  const std::string reason = wasClosed                 ? "standard output is closed"
                             : flushFailed && err != 0 ? ErrnoReason(err)
                                                       : "";
  return FormatIoError(IoError(dos_error::kDiskWrite, "standard output", reason));
}

int RunMain(std::string_view program, const std::function<int()>& body,
            const std::function<void()>& restore) {
  // A write past the file size limit (ulimit -f) then fails with EFBIG and
  // is reported as a disk write error naming the file, as a full disk is;
  // by default the signal would end the program on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
  std::unique_ptr<char[]> reserve(new char[kReserve]);
  ForgetWhereMemoryRanOut();
  std::set_new_handler(NoteWhereMemoryRanOut);
  auto giveBack = [&] {
    if (restore) restore();
  };
  const bool stdoutClosed = HoldClosedStandardOutput();
  standardOutputClosed = stdoutClosed;
  try {
    const int code = body();
    if (auto failure = StandardOutputFailure(stdoutClosed)) {
      giveBack();
      Report(*failure);
      return code != kExitDone ? code : dos_error::kDiskWrite;
    }
    return code;
  } catch (const IoError& error) {
    giveBack();
    Report(FormatIoError(error));
    return error.code();
  } catch (const ProgramError& error) {
    giveBack();
    Report(error.what());
    return error.exitCode();
  } catch (const std::bad_alloc&) {
    reserve.reset();
    giveBack();
    std::string text = std::string(program) + ": out of memory";
    if (const char* file = FileWhereMemoryRanOut(); file[0] != '\0') {
      text += " while reading " + std::string(file);
    }
    Report(text);
    return kExitInternalError;
  } catch (const std::exception& error) {
    giveBack();
    Report(std::string(program) + ": " + error.what());
    return kExitInternalError;
  }
}

}  // namespace vornix
