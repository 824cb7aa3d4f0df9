#include "platform/terminal_console.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vornix {

namespace {

constexpr char kEnter[] =
    "\x1b[?1049h"  // alternate screen
    "\x1b[?25l"    // cursor hidden
    "\x1b[0m\x1b[2J";
constexpr char kLeave[] =
    "\x1b[0m"       // attributes reset
    "\x1b[?25h"     // cursor shown
    "\x1b[?1049l";  // main screen back
// From a signal handler the program may be in the middle of a sequence:
// CAN ends it first.
constexpr char kLeaveFromSignal[] = "\x18\x1b[0m\x1b[?25h\x1b[?1049l";

// State the signal handlers see. One terminal console at a time.
// gShowing: the terminal is on the alternate screen with the cursor hidden.
volatile sig_atomic_t gShowing = 0;
volatile sig_atomic_t gFd = 1;
volatile sig_atomic_t gResized = 0;
bool gHandlersInstalled = false;

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal is gone; nothing to be done about it
    }
    data += n;
    size -= size_t(n);
  }
}

void SetHandler(int sig, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

// Ending signals: give the terminal back, then die of the signal as usual.
void OnEndingSignal(int sig) {
  int saved = errno;
  if (gShowing) WriteAll(gFd, kLeaveFromSignal, sizeof kLeaveFromSignal - 1);
  gShowing = 0;
  SetHandler(sig, SIG_DFL);
  raise(sig);  // delivered once the handler returns
  errno = saved;
}

// Ctrl-Z: give the terminal back, then stop as usual. The next redraw after
// the program is continued in the foreground takes the screen again.
void OnSuspend(int) {
  int saved = errno;
  if (gShowing) WriteAll(gFd, kLeaveFromSignal, sizeof kLeaveFromSignal - 1);
  gShowing = 0;
  SetHandler(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  errno = saved;
}

void OnContinue(int) {
  SetHandler(SIGTSTP, OnSuspend);
}

void OnResize(int) {
  gResized = 1;
}

void RestoreAtExit() {
  if (gShowing) WriteAll(gFd, kLeave, sizeof kLeave - 1);
  gShowing = 0;
}

void InstallHandlers() {
  if (gHandlersInstalled) return;
  gHandlersInstalled = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) SetHandler(sig, OnEndingSignal);
  SetHandler(SIGTSTP, OnSuspend);
  SetHandler(SIGCONT, OnContinue);
  SetHandler(SIGWINCH, OnResize);
  std::atexit(RestoreAtExit);
}

}  // namespace

bool TerminalSize(int fd, int& columns, int& rows) {
  if (!isatty(fd)) return false;
  struct winsize size;
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

TerminalConsole::TerminalConsole(int fd) : fd_(fd) {
  buffer_.reserve(32 * 1024);
}

TerminalConsole::~TerminalConsole() {
  HideScreen();
}

void TerminalConsole::Send(const std::string& bytes) {
  WriteAll(fd_, bytes.data(), bytes.size());
}

namespace {

// The terminal belongs to the program only while it is in the foreground;
// a program sent to the background (bg, or started with &) draws nothing.
bool InForeground(int fd) {
  pid_t group = tcgetpgrp(fd);
  return group < 0 || group == getpgrp();
}

}  // namespace

void TerminalConsole::ShowScreen(const Screen& screen) {
  screen_ = &screen;
  gFd = fd_;
  InstallHandlers();
  gResized = 1;  // the first frame measures the terminal
  // The first frame comes with the next Flush, once there is something to show.
  dirty_ = true;
  lastRedraw_ = std::chrono::steady_clock::now();
}

void TerminalConsole::OnChanged() {
  if (!screen_) return;
  dirty_ = true;
  if (std::chrono::steady_clock::now() - lastRedraw_ >= kRedrawInterval) Render();
}

void TerminalConsole::Flush() {
  if (screen_ && (dirty_ || gResized || !gShowing)) Render();
}

void TerminalConsole::Render() {
  lastRedraw_ = std::chrono::steady_clock::now();
  if (!InForeground(fd_)) return;
  buffer_.clear();
  if (!gShowing) {
    gShowing = 1;  // before the write, so that a signal during it still restores
    buffer_ += kEnter;
    frame_.Invalidate();
  }
  if (gResized) {
    gResized = 0;
    int columns = Screen::kColumns, rows = Screen::kRows;
    TerminalSize(fd_, columns, rows);
    frame_.SetTerminalSize(columns, rows);
    buffer_ += "\x1b[0m\x1b[2J";
  }
  frame_.Render(*screen_, buffer_);
  if (!buffer_.empty()) Send(buffer_);
  dirty_ = false;
}

void TerminalConsole::HideScreen() {
  if (!screen_) return;
  if (gShowing) {
    Flush();
    // The cursor goes below the box first, for terminals without an alternate screen.
    std::string out = "\x1b[" + std::to_string(frame_.RowBelow()) + ";1H";
    out += kLeave;
    Send(out);
    gShowing = 0;
  }
  screen_ = nullptr;
}
void TerminalConsole::PrintLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  Send(line);
}

}  // namespace vornix
