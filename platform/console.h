// Where a program's screen goes: a terminal that shows the virtual 80 x 25
// screen, or plain lines (cron, a pipe, a file, a small terminal).
//
// A console watches the Screen as its observer. Plain mode prints only the
// informative lines and the program's own lines; the terminal shows the whole
// virtual screen while it is shown and gives the terminal back as it found it.
#pragma once

#include <memory>
#include <string_view>

#include "platform/screen.h"

namespace vornix {

class Console : public ScreenObserver {
 public:
  // From now on the user sees screen (terminal: alternate screen, cursor hidden).
  virtual void ShowScreen(const Screen& screen) = 0;
  // Brings what the user sees up to date now, whatever the redraw pace.
  virtual void Flush() = 0;
  // Stops showing the virtual screen and restores the terminal. Safe to call
  // again and without ShowScreen.
  virtual void HideScreen() = 0;
  // One line of the program's own text (usage screen, closing line) on the
  // plain screen, as host text.
  virtual void PrintLine(std::string_view text) = 0;
  // One line about a problem, on standard error with its control bytes
  // escaped; for the plain screen (before the virtual screen is shown).
  virtual void ErrorLine(std::string_view text);
};

// The console for standard output: the terminal renderer when it is a
// terminal of at least 80 x 25 (and TERM is not "dumb"), plain mode otherwise.
std::unique_ptr<Console> OpenConsole();

// The console of vornix --quiet, for cron mail: prints the program's own lines
// only before the virtual screen would be shown (the usage screen), then
// nothing but the lines about a problem (warning lines, ErrorLine), which go
// to standard error.
std::unique_ptr<Console> OpenQuietConsole();

}  // namespace vornix
