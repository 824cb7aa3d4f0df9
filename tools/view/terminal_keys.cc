#include "tools/view/terminal_keys.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace vornix {

bool IsTerminal(int fd) {
  return isatty(fd) == 1;
}

PauseAnswer WaitForKey(std::string_view prompt) {
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return PauseAnswer::kGoOn;
  termios raw = saved;
  // No echo, no line editing, and Ctrl-C arrives as a byte rather than a
  // signal, so the terminal's settings are always put back.
  raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  for (size_t done = 0; done < prompt.size();) {
    ssize_t w = write(STDOUT_FILENO, prompt.data() + done, prompt.size() - done);
    if (w < 0 && errno != EINTR) break;
    if (w > 0) done += size_t(w);
  }
  char keys[16];
  ssize_t n;
  do {
    n = read(STDIN_FILENO, keys, sizeof keys);  // one read takes a whole escape sequence
  } while (n < 0 && errno == EINTR);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  if (n <= 0) return PauseAnswer::kGoOn;
  char key = keys[0];
  if (key == 'q' || key == 'Q' || key == '\x03' || (key == '\x1b' && n == 1)) {
    return PauseAnswer::kQuit;
  }
  if (key == 'n' || key == 'N') return PauseAnswer::kNextBulletin;
  return PauseAnswer::kGoOn;
}

}  // namespace vornix
