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

}  // namespace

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
