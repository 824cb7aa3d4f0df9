#include "platform/run_main.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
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

// The file being read when memory ran out, copied when the allocation
// failed (the reader is gone by the time the report is made). A fixed
// buffer: nothing may be allocated then.
char outOfMemoryIn[4096];

void NoteWhereMemoryRanOut() {
  const std::string* file = FileBeingRead();
  const size_t n = file ? std::min(file->size(), sizeof outOfMemoryIn - 1) : 0;
  if (n > 0) std::memcpy(outOfMemoryIn, file->data(), n);
  outOfMemoryIn[n] = '\0';
  throw std::bad_alloc();
}

// Whatever the text holds (a path, a name from a file), no control byte
// reaches the terminal.
void Report(const std::string& text) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", EscapeControls(text, true).c_str());
}

}  // namespace

int RunMain(std::string_view program, const std::function<int()>& body,
            const std::function<void()>& restore) {
  // A write past the file size limit (ulimit -f) then fails with EFBIG and
  // is reported as a disk write error naming the file, as a full disk is;
  // by default the signal would end the program on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
  std::unique_ptr<char[]> reserve(new char[kReserve]);
  outOfMemoryIn[0] = '\0';
  std::set_new_handler(NoteWhereMemoryRanOut);
  auto giveBack = [&] {
    if (restore) restore();
  };
  try {
    return body();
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
    if (outOfMemoryIn[0] != '\0') text += " while reading " + std::string(outOfMemoryIn);
    Report(text);
    return kExitInternalError;
  } catch (const std::exception& error) {
    giveBack();
    Report(std::string(program) + ": " + error.what());
    return kExitInternalError;
  }
}

}  // namespace vornix
