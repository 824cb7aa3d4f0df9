#include "platform/run_main.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "common/exit_codes.h"
#include "platform/io_error.h"
#include "platform/program_error.h"

namespace vornix {

namespace {
// Whatever the text holds (a path, a name from a file), no control byte
// reaches the terminal.
void Report(const std::string& text) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", EscapeControls(text, true).c_str());
}
}  // namespace

int RunMain(std::string_view program, const std::function<int()>& body,
            const std::function<void()>& restore) {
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
    giveBack();
    Report(std::string(program) + ": out of memory");
    return kExitInternalError;
  } catch (const std::exception& error) {
    giveBack();
    Report(std::string(program) + ": " + error.what());
    return kExitInternalError;
  }
}

}  // namespace vornix
