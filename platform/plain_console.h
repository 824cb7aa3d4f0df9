// Plain mode: no escape sequences at all. Prints the program's own lines and,
// of the screen output, only the informative lines; the warning lines go to
// standard error.
#pragma once

#include <cstdio>

#include "platform/console.h"

namespace vornix {

class PlainConsole : public Console {
 public:
  explicit PlainConsole(std::FILE* out = stdout) : out_(out) {}
  void ShowScreen(const Screen&) override {}
  void Flush() override {}
  void HideScreen() override {}
  void PrintLine(std::string_view text) override;
  // Code page 437 shown as UTF-8; controls as their PC glyphs.
  void OnInfoLine(std::string_view cp437) override;
  // A line about a problem the run goes on after: on standard error, after
  // what was printed before it.
  void OnWarningLine(std::string_view cp437) override;

 private:
  void Put(std::string_view line);
  std::FILE* out_;
};

}  // namespace vornix
