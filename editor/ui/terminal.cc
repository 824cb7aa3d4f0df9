/*
 * Shows the virtual screen in a curses terminal and turns keys and mouse buttons into events. Open
 * prepares the terminal and the destructor gives it back. GetEvent calls ReadEvent, which renders
 * before each blocking read and leaves whatever follows an Esc to ReadAfterEsc; GetEvent then
 * shifts mouse positions to the screen's own cells. shown_ remembers the cells last drawn, so only
 * changed ones are sent, until a resize makes it invalid.
 */
#include "editor/ui/terminal.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string_view>

#ifndef NCURSES_WIDECHAR
// This must stand before curses.h is included, which declares the wide-character calls such as
// get_wch only with it.
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include "common/cp437.h"
#include "editor/ui/screen_point.h"
#include "editor/ui/terminal_input.h"

namespace vornix::ui {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to curses'.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Mouse reporting of presses and releases in the SGR form (ESC [ < b ; x ; y M).
constexpr const char* kMouseOn = "\033[?1000h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1000l";

// Gives key::kNone for codes without a counterpart. Alt + function keys lose the offset of 48:
// KEY_F(50) becomes Alt + F2.
int KeyFromCurses(int code) {
  switch (code) {
    case KEY_UP:
      return key::kUp;
    case KEY_DOWN:
      return key::kDown;
    case KEY_LEFT:
      return key::kLeft;
    case KEY_RIGHT:
      return key::kRight;
    case KEY_HOME:
      return key::kHome;
    case KEY_END:
      return key::kEnd;
    case KEY_IC:
      return key::kInsert;
    case KEY_DC:
      return key::kDelete;
    case KEY_PPAGE:
      return key::kPageUp;
    case KEY_NPAGE:
      return key::kPageDown;
    case KEY_BTAB:
      return key::kShiftTab;
    case KEY_BACKSPACE:
      return key::kBackspace;
    case KEY_ENTER:
      return key::kEnter;
    default:
      break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(12)) return key::F(code - KEY_F0);
  // xterm's terminfo numbers Alt + F1 .. F12 as F49 .. F60.
  if (code >= KEY_F(49) && code <= KEY_F(60)) return key::kAlt | key::F(code - KEY_F0 - 48);
  return key::kNone;
}

// Both codes that terminals send for Backspace are accepted. Other control characters keep their
// number, so Ctrl-Y is 25, and the rest become CP437 codes.
int KeyFromChar(wint_t ch) {
  if (ch == '\r' || ch == '\n') return key::kEnter;
  if (ch == 0x7F || ch == 8) return key::kBackspace;
  if (ch < 0x20) return int(ch);
  return UnicodeToCp437(char32_t(ch));
}

}  // namespace

bool Terminal::Available() {
  // Both ends are needed: keys are read from one and the screen is drawn on the other.
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

namespace {
std::string TooSmall(int columns, int rows) {
  return "needs a terminal of at least " + std::to_string(Screen::kColumns) + " x " +
         std::to_string(Screen::kRows) + " characters, this one has " + std::to_string(columns) +
         " x " + std::to_string(rows);
}
}  // namespace

std::unique_ptr<Terminal> Terminal::Open(const Screen& screen, std::string& error) {
  // The locale must be set before newterm(), because curses takes the character encoding from it.
  std::setlocale(LC_ALL, "");
  // The screen is drawn with line-drawing characters: without a UTF-8 locale
  // the terminal library would show none of them.
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || std::string_view(codeset) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
  // A terminal too small for the screen is refused before anything is drawn.
  winsize size{};
  // If the size cannot be asked for or comes back as zero, the decision waits for COLS and LINES
  // below.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
      (size.ws_col < Screen::kColumns || size.ws_row < Screen::kRows)) {
    error = TooSmall(size.ws_col, size.ws_row);
    return nullptr;
  }
  std::unique_ptr<Terminal> t(new Terminal(screen));
  SCREEN* term = newterm(nullptr, stdout, stdin);
  if (!term) {
    error = "cannot use this terminal (is TERM set?)";
    return nullptr;
  }
  t->term_ = term;
  // From here on the destructor has a terminal to restore, also on the early return below; before
  // this it does nothing.
  t->started_ = true;
  set_term(term);
  if (COLS < Screen::kColumns || LINES < Screen::kRows) {
    // The size came from the terminal's description only.
    error = TooSmall(COLS, LINES);
    return nullptr;  // the destructor gives the terminal back
  }
  // raw() delivers Ctrl-C, Ctrl-Z and Ctrl-S as characters instead of signals or flow control, and
  // keypad() makes curses turn known key sequences into KEY_ codes.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  // Curses holds a lone Esc back for only 25 ms; ReadAfterEsc then does its own waiting.
  set_escdelay(25);
  if (has_colors()) {
    start_color();
    // With 16 colours, bright foregrounds get colour numbers of their own; otherwise Render shows
    // them in bold.
    t->wideColours_ = COLORS >= 16 && COLOR_PAIRS >= 256;
  }
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
  // Without this, curses may join a quick press and release into a click, which the mask above
  // does not ask for.
  mouseinterval(0);
  std::fputs(kMouseOn, stdout);
  std::fflush(stdout);
  return t;
}

Terminal::~Terminal() {
  if (!started_) return;
  // Mouse reporting was switched on behind curses' back, so endwin() would not switch it off.
  std::fputs(kMouseOff, stdout);
  std::fflush(stdout);
  curs_set(1);
  endwin();
  delscreen(static_cast<SCREEN*>(term_));
}

// Numbers the pairs from the colours themselves and creates a pair on its first use. Bit 7 of attr
// is dropped, leaving 8 backgrounds. For 0x1F the wide form gives (1 << 4) | (15 ^ 7) = 24, the
// narrow one (1 << 3) | 0 = 8.
int Terminal::ColourPair(uint8_t attr) {
  if (!has_colors()) return 0;
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  // Grey on black is pair 0, the terminal's own.
  const int pair = wideColours_ ? (bg << 4) | (fg ^ 7) : (bg << 3) | ((fg & 7) ^ 7);
  if (pair != 0 && !pairMade_[size_t(pair)]) {
    short f = kCursesColour[fg & 7];
    if (wideColours_ && (fg & 8)) f = short(f + 8);
    init_pair(short(pair), f, kCursesColour[bg]);
    pairMade_[size_t(pair)] = true;
  }
  return pair;
}

Point Terminal::Origin() const {
  // Centres the screen: a terminal 20 columns wider puts it at column 10. Render and GetEvent both
  // call this, so drawing and mouse positions follow a resize together.
  return {std::max(0, (COLS - Screen::kColumns) / 2), std::max(0, (LINES - Screen::kRows) / 2)};
}

void Terminal::Render() {
  const Point origin = Origin();
  // The window may have shrunk since Open, so only the part that fits is drawn.
  const int rows = std::min(LINES, Screen::kRows), cols = std::min(COLS, Screen::kColumns);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const ScreenPoint at = ToScreen({x, y});
      const ScreenCell& cell = screen_.At(at.column, at.row);
      if (shownValid_ && shown_[size_t(y)][size_t(x)] == cell) continue;
      shown_[size_t(y)][size_t(x)] = cell;
      wchar_t wide[2] = {wchar_t(kCp437ToUnicode[cell.ch]), 0};
      attr_t attrs = A_NORMAL;
      if (!has_colors()) {
        // Without colours, a cell on any background but black is shown reversed, so that bars and
        // selections still stand out.
        if ((cell.attr & 0x70) != 0) attrs |= A_REVERSE;
      } else if (!wideColours_ && (cell.attr & 0x08)) {
        attrs |= A_BOLD;
      }
      cchar_t c;
      setcchar(&c, wide, attrs, short(ColourPair(cell.attr)), nullptr);
      mvadd_wch(origin.y + y, origin.x + x, &c);
    }
  }
  shownValid_ = true;
  const Point cursor = FromScreen({screen_.absoluteCursorColumn(), screen_.absoluteCursorRow()});
  if (screen_.cursorVisible() && cursor.x < cols && cursor.y < rows) {
    curs_set(1);
    // The cursor is placed after the cells, because writing a cell moves it.
    move(origin.y + cursor.y, origin.x + cursor.x);
  } else {
    curs_set(0);
  }
  refresh();
}

// Tells the Esc key from Alt + a key and from a longer sequence by waiting up to kAltDelayMs for
// more input. False means that what came has no event, and ReadEvent reads on. Each way out sets
// timeout(-1) again; without it, later reads would no longer block.
bool Terminal::ReadAfterEsc(Event& event) {
  wint_t ch = 0;
  timeout(kAltDelayMs);
  int r = get_wch(&ch);
  if (r == ERR) {
    timeout(-1);
    event = Event::Key(key::kEsc);
    return true;
  }
  if (r == KEY_CODE_YES) {
    timeout(-1);
    const int code = KeyFromCurses(int(ch));
    event = code ? Event::Key(code | key::kAlt) : Event::Key(key::kEsc);
    return code != key::kNone;
  }
  if (ch == '[' || ch == 'O') {
    // A control sequence the terminal library did not know: read it whole.
    const bool csi = ch == '[';
    std::string body;
    // For Esc [ 1 ; 5 A the body becomes "1;5A", ended by the "A". A pause or 32 characters also
    // end the reading.
    while (body.size() < 32 && get_wch(&ch) == OK) {
      body += char(ch);
      // A control sequence ends in a byte from "@" to "~"; SS3 is one byte.
      if (!csi || (ch >= 0x40 && ch <= 0x7E)) break;
    }
    timeout(-1);
    // Nothing followed in time, so this was Alt + the character itself.
    if (body.empty()) {
      event = Event::Key(key::kAlt | (csi ? '[' : 'O'));
      return true;
    }
    auto decoded = csi ? DecodeCsi(body) : DecodeSs3(body[0]);
    if (!decoded) return false;
    event = *decoded;
    return true;
  }
  timeout(-1);
  const int code = KeyFromChar(ch);
  // A second Esc right after the first gives one Esc event for both.
  if (code == key::kEsc) {
    event = Event::Key(key::kEsc);
    return true;
  }
  if (code >= 'a' && code <= 'z') {
    event = Event::Key(key::Alt(code));
  } else if (code > 0 && code < 256) {
    event = Event::Key(key::kAlt | code);
  } else {
    return false;
  }
  return true;
}

bool Terminal::GetEvent(Event& event) {
  if (!ReadEvent(event)) return false;
  // Mouse positions count from the screen's top-left cell, wherever it stands.
  if (event.kind == EventKind::kMouseDown || event.kind == EventKind::kMouseUp) {
    const Point origin = Origin();
    // A click beside a centred screen can give negative positions or ones past its edge.
    event.at = {event.at.x - origin.x, event.at.y - origin.y};
  }
  return true;
}

bool Terminal::ReadEvent(Event& event) {
  for (;;) {
    // Rendering inside the loop also redraws after a resize, without waiting for a key.
    Render();
    wint_t ch = 0;
    const int r = get_wch(&ch);
    if (r == ERR) {
      // Blocking input failed: the terminal is gone.
      if (!isatty(STDIN_FILENO)) return false;
      // A failed read may be passing, so it is tried again; more than 100 failures in a row count
      // as the end of input.
      if (++failures_ > 100) return false;
      continue;
    }
    failures_ = 0;
    if (r == KEY_CODE_YES) {
      if (ch == KEY_RESIZE) {
        // Curses reports a resize as a key. The old picture may stand at another origin, so it is
        // cleared and all cells are drawn again.
        clear();
        shownValid_ = false;
        continue;
      }
      if (ch == KEY_MOUSE) {
        MEVENT m;
        if (getmouse(&m) != OK) continue;
        if (m.bstate & BUTTON1_PRESSED) {
          event = Event::MouseDown({m.x, m.y});
          return true;
        }
        if (m.bstate & BUTTON1_RELEASED) {
          event = Event::MouseUp({m.x, m.y});
          return true;
        }
        continue;
      }
      const int code = KeyFromCurses(int(ch));
      if (code == key::kNone) continue;
      event = Event::Key(code);
      return true;
    }
    if (ch == 27) {
      if (ReadAfterEsc(event)) return true;
      continue;
    }
    const int code = KeyFromChar(ch);
    if (code == key::kNone) continue;
    event = Event::Key(code);
    return true;
  }
}

}  // namespace vornix::ui
