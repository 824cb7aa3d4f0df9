// Turns the virtual screen into ANSI escape text: code page 437 as UTF-8 and
// the attributes as the 16 PC colours. Remembers what the terminal shows, so
// that a frame sends only the rows that changed since the last one.
#pragma once

#include <array>
#include <string>

#include "platform/screen.h"

namespace vornix {

// The SGR sequence for a PC colour attribute (foreground in the low four
// bits, background in the high four; bright backgrounds for the top bit).
std::string AnsiAttribute(uint8_t attr);

class TerminalFrame {
 public:
  // The terminal's size; the 80 x 25 screen is centred on it and clipped to it.
  void SetTerminalSize(int columns, int rows);
  // Forgets what the terminal shows; the next Render sends every row.
  void Invalidate() { valid_ = false; }
  // Appends the text that brings the terminal to screen's state (nothing
  // when no row changed). Ends with the attributes reset.
  void Render(const Screen& screen, std::string& out);
  // The terminal row (1-based) just below the screen, or its last row.
  int RowBelow() const;

 private:
  using Row = std::array<ScreenCell, Screen::kColumns>;
  std::array<Row, Screen::kRows> shown_{};
  bool valid_ = false;
  int offsetX_ = 0, offsetY_ = 0;
  int visibleColumns_ = Screen::kColumns, visibleRows_ = Screen::kRows;
  int terminalRows_ = Screen::kRows;
};

}  // namespace vornix
