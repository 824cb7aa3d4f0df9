#include "platform/plain_console.h"

#include "common/cp437.h"

namespace vornix {

// Each line is flushed at once, so that a log file shows how far a run got.
void PlainConsole::Put(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

void PlainConsole::PrintLine(std::string_view text) {
  Put(text);
}

void PlainConsole::OnInfoLine(std::string_view cp437) {
  Put(Cp437ToUtf8(cp437, false));
}

void PlainConsole::OnWarningLine(std::string_view cp437) {
  std::fflush(out_);
  ErrorLine(Cp437ToUtf8(cp437, false));
}

}  // namespace vornix
