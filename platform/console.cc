#include "platform/console.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/plain_console.h"
#include "platform/terminal_console.h"

namespace vornix {

std::unique_ptr<Console> OpenConsole() {
  const char* term = std::getenv("TERM");
  int columns = 0, rows = 0;
  if (term && *term && std::strcmp(term, "dumb") != 0 &&
      TerminalSize(STDOUT_FILENO, columns, rows) && columns >= Screen::kColumns &&
      rows >= Screen::kRows) {
    return std::make_unique<TerminalConsole>(STDOUT_FILENO);
  }
  return std::make_unique<PlainConsole>();
}

}  // namespace vornix
