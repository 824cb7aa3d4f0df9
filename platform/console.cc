/*
 * Picks the console that suits the output and holds the quiet variant, which wraps a plain console
 * and silences it once a screen has been shown. Problem lines bypass that switch and go to
 * standard error.
 */
#include "platform/console.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/cp437.h"
#include "platform/io_error.h"
#include "platform/plain_console.h"
#include "platform/terminal_console.h"

namespace vornix {

namespace {

// The program's own lines show only until the run starts: the usage screen
// answers a refused command line, the closing line is no error.
class QuietConsole : public Console {
 public:
  // Never set back, so PrintLine stays silent even after HideScreen.
  void ShowScreen(const Screen&) override { started_ = true; }
  void Flush() override {}
  void HideScreen() override {}
  void PrintLine(std::string_view text) override {
    if (!started_) plain_.PrintLine(text);
  }
  void OnWarningLine(std::string_view cp437) override { ErrorLine(Cp437ToUtf8(cp437, false)); }

 private:
  PlainConsole plain_;
  bool started_ = false;
};

}  // namespace

void Console::ErrorLine(std::string_view text) {
  // Pushes out pending normal output first, so that lines keep their order when both streams end
  // in the same place.
  std::fflush(stdout);
  // The newline is added after escaping, otherwise it would be escaped as well.
  const std::string line = EscapeControls(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

std::unique_ptr<Console> OpenQuietConsole() {
  return std::make_unique<QuietConsole>();
}

std::unique_ptr<Console> OpenConsole() {
  const char* term = std::getenv("TERM");
  int columns = 0, rows = 0;
  // The size is compared only after TerminalSize succeeds; an 80 x 24 terminal is one row short
  // and gets plain mode.
  if (term && *term && std::strcmp(term, "dumb") != 0 &&
      TerminalSize(STDOUT_FILENO, columns, rows) && columns >= Screen::kColumns &&
      rows >= Screen::kRows) {
    return std::make_unique<TerminalConsole>(STDOUT_FILENO);
  }
  return std::make_unique<PlainConsole>();
}

}  // namespace vornix
