#include "platform/terminal_console.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/cp437.h"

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

// State the signal handlers see. One terminal console at a time. Lock-free
// atomics, so that both the handlers and the timer thread may use them.
static_assert(std::atomic<int>::is_always_lock_free);
// The terminal is on the alternate screen with the cursor hidden.
std::atomic<int> gShowing = 0;
// The terminal was given back by a signal since the last frame; the next
// frame takes it again from the start.
std::atomic<int> gRetake = 0;
std::atomic<int> gResized = 0;
std::atomic<int> gFd = 1;
// Frames go out through gFrameFd, a second descriptor of the terminal. When a
// handler gives the terminal back it first points gFrameFd at /dev/null
// (gNullFd), so that a frame the timer thread is about to send can no longer
// reach the terminal after the restoring sequence. Only the program's own
// thread, the one the handlers run on, points it at the terminal again, as it
// takes the screen. Both stay open for the life of the program, so their
// numbers are never reused for a data file.
std::atomic<int> gFrameFd = -1;
std::atomic<int> gNullFd = -1;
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

// Async-signal-safe: frames from now on go nowhere.
void CutFrames() {
  const int frames = gFrameFd, null = gNullFd;
  if (frames >= 0 && null >= 0) dup2(null, frames);
}

// Frames go to the terminal fd (again).
void ConnectFrames(int fd) {
  if (gNullFd < 0) gNullFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (gFrameFd < 0) {
    gFrameFd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  } else {
    dup3(fd, gFrameFd, O_CLOEXEC);
  }
}

int FrameFd() {
  const int frames = gFrameFd;
  return frames >= 0 ? frames : gFd.load();
}

// Gives the terminal back from a handler or at exit.
void GiveBack(const char* leave, size_t size) {
  CutFrames();
  if (gShowing) WriteAll(gFd, leave, size);
  gShowing = 0;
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
  GiveBack(kLeaveFromSignal, sizeof kLeaveFromSignal - 1);
  SetHandler(sig, SIG_DFL);
  raise(sig);  // delivered once the handler returns
  errno = saved;
}

// Ctrl-Z: give the terminal back, then stop as usual. The next redraw after
// the program is continued in the foreground takes the screen again.
void OnSuspend(int) {
  int saved = errno;
  GiveBack(kLeaveFromSignal, sizeof kLeaveFromSignal - 1);
  SetHandler(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  errno = saved;
}

void OnContinue(int) {
  gRetake = 1;
  SetHandler(SIGTSTP, OnSuspend);
}

void OnResize(int) {
  gResized = 1;
}

void RestoreAtExit() {
  GiveBack(kLeave, sizeof kLeave - 1);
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

// The terminal belongs to the program only while it is in the foreground;
// a program sent to the background (bg, or started with &) draws nothing.
bool InForeground(int fd) {
  pid_t group = tcgetpgrp(fd);
  return group < 0 || group == getpgrp();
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

void TerminalConsole::ShowScreen(const Screen& screen) {
  StopTimer();
  std::lock_guard lock(mutex_);
  screen_ = &screen;
  gFd = fd_;
  InstallHandlers();
  ConnectFrames(fd_);
  gResized = 1;  // the first frame measures the terminal
  // The first frame comes with the next Flush, once there is something to show.
  picture_ = screen;
  pending_ = true;
  lastRedraw_ = std::chrono::steady_clock::now();
  stopping_ = false;
  // The timer thread takes no signal: they all go to the program's own
  // thread, as they did before there was a second one.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  timer_ = std::thread([this] { TimerLoop(); });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void TerminalConsole::OnChanged() {
  if (!screen_) return;
  std::lock_guard lock(mutex_);
  picture_ = *screen_;
  if (std::chrono::steady_clock::now() - lastRedraw_ >= kRedrawInterval) {
    pending_ = true;
    Render(true);
  } else if (!pending_) {
    pending_ = true;
    wake_.notify_one();  // the timer draws it when the interval is over
  }
}

void TerminalConsole::Flush() {
  if (!screen_) return;
  std::lock_guard lock(mutex_);
  picture_ = *screen_;
  pending_ = true;
  Render(true);
}

void TerminalConsole::TimerLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!pending_) {
      wake_.wait(lock);
      continue;
    }
    const auto due = lastRedraw_ + kRedrawInterval;
    if (std::chrono::steady_clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    Render(false);
  }
}

void TerminalConsole::StopTimer() {
  if (!timer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  timer_.join();
}

void TerminalConsole::Render(bool programThread) {
  lastRedraw_ = std::chrono::steady_clock::now();
  // In the background the picture waits; the timer looks again an interval later.
  if (!InForeground(fd_)) return;
  // Taking the screen (the first frame, or after Ctrl-Z) is the program's
  // thread's alone; until then the timer leaves the picture pending.
  if ((!gShowing || gRetake) && !programThread) return;
  buffer_.clear();
  if (!gShowing || gRetake) {
    gRetake = 0;
    ConnectFrames(fd_);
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
  frame_.Render(picture_, buffer_);
  if (!buffer_.empty()) WriteAll(FrameFd(), buffer_.data(), buffer_.size());
  pending_ = false;
}

void TerminalConsole::HideScreen() {
  if (!screen_) return;
  StopTimer();
  if (gShowing) {
    Flush();
    std::lock_guard lock(mutex_);
    // The cursor goes below the box first, for terminals without an alternate screen.
    std::string out = "\x1b[" + std::to_string(frame_.RowBelow()) + ";1H";
    out += kLeave;
    WriteAll(FrameFd(), out.data(), out.size());
    gShowing = 0;
  }
  screen_ = nullptr;
  for (const std::string& warning : warnings_) ErrorLine(warning);
  warnings_.clear();
}

void TerminalConsole::OnWarningLine(std::string_view cp437) {
  Flush();
  warnings_.push_back(Cp437ToUtf8(cp437, false));
}

void TerminalConsole::PrintLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  WriteAll(fd_, line.data(), line.size());
}

}  // namespace vornix
