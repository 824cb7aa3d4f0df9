/*
 * Keeps a grid of cells and writes text into a window of it. Write and WriteLine pass each byte to
 * Put, which places it and moves the cursor, calling NewLine at the right edge, which scrolls at
 * the bottom. Changed then raises the revision and tells the observer once for the whole text, not
 * for each byte.
 */
#include "platform/screen.h"

#include <algorithm>

namespace vornix {

Screen::Screen() = default;

void Screen::Changed() {
  ++revision_;
  if (observer_) observer_->OnChanged();
}

void Screen::SetWindow(int left, int top, int right, int bottom) {
  left = std::clamp(left, 1, kColumns);
  // Bounded by the left edge just clamped, so a window has at least one column: left 70, right 60
  // gives column 70 alone.
  right = std::clamp(right, left, kColumns);
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, top, kRows);
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  cx_ = cy_ = 1;
}

void Screen::Clear() {
  for (int y = top_; y <= bottom_; ++y)
    for (int x = left_; x <= right_; ++x) cells_[y - 1][x - 1] = {' ', attr_};
  cx_ = cy_ = 1;
  Changed();
}

void Screen::MoveTo(int column, int row) {
  if (column < 1 || row < 1 || column > right_ - left_ + 1 || row > bottom_ - top_ + 1) return;
  cx_ = column;
  cy_ = row;
  Changed();
}

void Screen::ScrollUp() {
  // Top row first, so that each row is copied up before it is overwritten.
  for (int y = top_; y < bottom_; ++y)
    for (int x = left_; x <= right_; ++x) cells_[y - 1][x - 1] = cells_[y][x - 1];
  for (int x = left_; x <= right_; ++x) cells_[bottom_ - 1][x - 1] = {' ', attr_};
}

void Screen::NewLine() {
  cx_ = 1;
  // With top_ 5 and bottom_ 10, cy_ 6 is screen row 10: the window scrolls and cy_ stays 6.
  if (top_ + cy_ - 1 >= bottom_) {
    ScrollUp();
  } else {
    ++cy_;
  }
}

void Screen::Put(uint8_t ch) {
  if (ch == '\r') {
    cx_ = 1;
    return;
  }
  if (ch == '\n') {
    // A line feed keeps the column, as the PC's teletype output does.
    int col = cx_;
    NewLine();
    cx_ = col;
    return;
  }
  cells_[top_ + cy_ - 2][left_ + cx_ - 2] = {ch, attr_};
  // The wrap comes with the last column's character, not the next one, so WriteLine with 80
  // characters from column 1 of the full window moves down two lines.
  if (left_ + cx_ - 1 >= right_) {
    NewLine();
  } else {
    ++cx_;
  }
}

void Screen::Write(std::string_view cp437) {
  for (char c : cp437) Put(static_cast<uint8_t>(c));
  Changed();
}

void Screen::WriteLine(std::string_view cp437) {
  for (char c : cp437) Put(static_cast<uint8_t>(c));
  NewLine();
  Changed();
}

void Screen::ClearToEndOfLine() {
  int y = top_ + cy_ - 1;
  for (int x = left_ + cx_ - 1; x <= right_; ++x) cells_[y - 1][x - 1] = {' ', attr_};
  Changed();
}

void Screen::InfoLine(std::string_view cp437) {
  WriteLine(cp437);
  if (observer_) observer_->OnInfoLine(cp437);
}

void Screen::WarningLine(std::string_view cp437) {
  WriteLine(cp437);
  if (observer_) observer_->OnWarningLine(cp437);
}

void Screen::SetCell(int column, int row, ScreenCell cell) {
  if (column < 1 || row < 1 || column > kColumns || row > kRows) return;
  cells_[row - 1][column - 1] = cell;
  Changed();
}

void Screen::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  Changed();
}

std::string Screen::RowText(int row) const {
  return Text(1, row, kColumns);
}

std::string Screen::Text(int column, int row, int length) const {
  std::string out;
  for (int x = column; x < column + length && x <= kColumns; ++x)
    out += char(cells_[row - 1][x - 1].ch);
  return out;
}

}  // namespace vornix
