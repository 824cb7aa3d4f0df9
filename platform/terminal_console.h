// The terminal renderer: shows the virtual screen on an ANSI terminal.
//
// While the screen is shown the terminal is on its alternate screen with the
// cursor hidden; redraws send only changed rows in one write and come at most
// every kRedrawInterval, so that a module's progress output never slows a
// run. A change that falls inside the interval is drawn when the interval
// ends, by a small timer thread, even when no further change follows: the
// terminal is never more than kRedrawInterval behind the screen, also while
// the program waits on a file (a slow disk, a pipe that nobody writes yet).
//
// The terminal is given back (main screen, cursor shown) on every way out:
// HideScreen, the destructor, exit(), and the signals that end the program
// (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT). Ctrl-Z gives it back too; the first
// redraw after the program is continued in the foreground takes the screen
// again. In the background nothing is drawn.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/terminal_frame.h"

namespace vornix {

class TerminalConsole : public Console {
 public:
  static constexpr std::chrono::milliseconds kRedrawInterval{50};

  // fd is a terminal (standard output).
  explicit TerminalConsole(int fd);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void ShowScreen(const Screen& screen) override;
  void Flush() override;
  void HideScreen() override;
  void PrintLine(std::string_view text) override;
  void OnChanged() override;
  // An informative line is worth showing at once.
  void OnInfoLine(std::string_view) override { Flush(); }
  // Shown in the progress window at once, and kept: the warnings go to
  // standard error once the terminal is given back, so that they stay
  // visible below the earlier output.
  void OnWarningLine(std::string_view cp437) override;

 private:
  // Sends what changed in picture_ since the last frame; programThread when
  // called from the program's own thread rather than the timer's, which
  // alone may take the screen. REQUIRES: mutex_ held.
  void Render(bool programThread);
  void TimerLoop();
  void StopTimer();

  int fd_;
  const Screen* screen_ = nullptr;     // used by the program's own thread only
  std::vector<std::string> warnings_;  // the same, as host text

  // The rest is shared with the timer thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  Screen picture_;        // the screen as of its last change
  bool pending_ = false;  // picture_ holds something the terminal does not show yet
  bool stopping_ = false;
  TerminalFrame frame_;
  std::chrono::steady_clock::time_point lastRedraw_{};
  std::string buffer_;
  std::thread timer_;
};

// The size of the terminal on fd, or false when it is not a terminal.
bool TerminalSize(int fd, int& columns, int& rows);

}  // namespace vornix
