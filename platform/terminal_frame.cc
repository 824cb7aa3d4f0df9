/*
 * Builds the escape text of one frame: SetTerminalSize works out the centring offsets and the
 * clipping, and Render compares each visible row with shown_, appends the rows that differ and
 * updates shown_ as it goes. A new size clears valid_, so the next Render sends every visible row.
 */
#include "platform/terminal_frame.h"

#include <algorithm>

#include "common/cp437.h"

namespace vornix {

namespace {

// PC colour order (blue, green, cyan, red, ...) to ANSI order (red, green, yellow, blue, ...).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

}  // namespace

std::string AnsiAttribute(uint8_t attr) {
  // Attribute 0x1E gives 90 + 3 for the foreground and 40 + 4 for the background, so the codes are
  // 0;93;44.
  const int fg = attr & 0x0F, bg = attr >> 4;
  std::string out = "\x1b[0;";
  AppendNumber(out, (fg & 8 ? 90 : 30) + kPcToAnsi[fg & 7]);
  out += ';';
  AppendNumber(out, (bg & 8 ? 100 : 40) + kPcToAnsi[bg & 7]);
  out += 'm';
  return out;
}

void TerminalFrame::SetTerminalSize(int columns, int rows) {
  offsetX_ = std::max(0, (columns - Screen::kColumns) / 2);
  offsetY_ = std::max(0, (rows - Screen::kRows) / 2);
  visibleColumns_ = std::clamp(columns, 1, Screen::kColumns);
  visibleRows_ = std::clamp(rows, 1, Screen::kRows);
  terminalRows_ = std::max(rows, 1);
  valid_ = false;
}

int TerminalFrame::RowBelow() const {
  // With 30 terminal rows offsetY_ is 2 and the result 28; with 25 no row is left below, so it is
  // 25.
  return std::min(offsetY_ + visibleRows_ + 1, terminalRows_);
}

void TerminalFrame::Render(const Screen& screen, std::string& out) {
  int current = -1;  // attribute in effect on the terminal; -1 = unknown
  bool any = false;
  for (int y = 1; y <= visibleRows_; ++y) {
    Row& shown = shown_[y - 1];
    bool changed = !valid_;
    for (int x = 1; x <= Screen::kColumns && !changed; ++x)
      changed = shown[x - 1] != screen.At(x, y);
    if (!changed) continue;
    any = true;
    out += "\x1b[";  // cursor to the row's first cell
    AppendNumber(out, offsetY_ + y);
    out += ';';
    AppendNumber(out, offsetX_ + 1);
    out += 'H';
    for (int x = 1; x <= Screen::kColumns; ++x) {
      const ScreenCell& cell = screen.At(x, y);
      // Cells right of the clipped area are stored too; otherwise a change there would resend the
      // row in every frame.
      shown[x - 1] = cell;
      if (x > visibleColumns_) continue;
      if (cell.attr != current) {
        out += AnsiAttribute(cell.attr);
        current = cell.attr;
      }
      AppendUtf8(out, kCp437ToUnicode[cell.ch]);
    }
  }
  valid_ = true;
  if (any) out += "\x1b[0m";
}

}  // namespace vornix
