// vornix: the bulletin generator. Runs the driver, and reports a failed file
// operation as one line on standard error with its error number as exit code.
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "generator/run_generator.h"
#include "platform/console.h"
#include "platform/io_error.h"
#include "platform/screen.h"

namespace {
constexpr int kExitInternalError = 255;
}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away (vornix | head) must not stop a run halfway
  // through rewriting the logs; its output is simply lost.
  std::signal(SIGPIPE, SIG_IGN);

  std::vector<std::string> args(argv + 1, argv + argc);
  vornix::Screen screen;
  std::unique_ptr<vornix::Console> console = vornix::OpenConsole();
  try {
    return vornix::RunGenerator(args, argc > 0 ? argv[0] : "vornix", screen, *console);
  } catch (const vornix::IoError& error) {
    console->HideScreen();
    std::fprintf(stderr, "%s\n", error.what());
    return error.code();
  } catch (const std::exception& error) {
    // Not a file operation (out of memory, say): still give the terminal back.
    console->HideScreen();
    std::fprintf(stderr, "vornix: %s\n", error.what());
    return kExitInternalError;
  }
}
