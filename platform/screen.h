// The virtual 80 x 25 text screen: cells of a code page 437 character and a
// colour attribute (background in the high four bits, foreground in the low).
// Output goes to the current window, a rectangle in absolute 1-based
// inclusive coordinates; the cursor is relative to the window's top-left
// cell (1, 1). Text that passes the window's last line scrolls the window
// only. Renderers (a terminal, plain lines) watch it through an observer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vornix {

struct ScreenCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const ScreenCell&) const = default;
};

class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  // An informative progress line (plain mode prints these, and only these).
  virtual void OnInfoLine(std::string_view /*text*/) {}
  // A line that tells of a problem the run goes on after; shown like an
  // informative line unless the observer says otherwise.
  virtual void OnWarningLine(std::string_view text) { OnInfoLine(text); }
  // Something on the screen changed; renderers redraw at their own pace.
  virtual void OnChanged() {}
};

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  Screen();

  void SetWindow(int left, int top, int right, int bottom);
  void SetFullWindow() { SetWindow(1, 1, kColumns, kRows); }
  int windowLeft() const { return left_; }
  int windowTop() const { return top_; }
  int windowRight() const { return right_; }
  int windowBottom() const { return bottom_; }

  void SetAttribute(uint8_t attr) { attr_ = attr; }
  uint8_t attribute() const { return attr_; }

  // Fills the window with blanks in the current attribute; cursor to (1, 1).
  void Clear();
  // Cursor relative to the window; positions outside it are ignored.
  void MoveTo(int column, int row);
  int cursorColumn() const { return cx_; }
  int cursorRow() const { return cy_; }
  // Writes at the cursor in the current attribute. "\r" returns to column 1,
  // "\n" moves down a line; passing the right edge wraps, passing the bottom scrolls.
  void Write(std::string_view cp437);
  void WriteLine(std::string_view cp437 = {});
  // Blanks from the cursor to the window's right edge, in the current attribute.
  void ClearToEndOfLine();
  // An informative line: written like WriteLine and reported to the observer.
  void InfoLine(std::string_view cp437);
  // The same for a line about a problem (the observer's OnWarningLine).
  void WarningLine(std::string_view cp437);
  // Sets one cell in absolute 1-based coordinates, outside the window and
  // cursor logic (no wrapping, no scrolling); positions off the screen are ignored.
  void SetCell(int column, int row, ScreenCell cell);

  void SetCursorVisible(bool visible);
  bool cursorVisible() const { return cursorVisible_; }

  // Absolute 1-based coordinates.
  const ScreenCell& At(int column, int row) const { return cells_[row - 1][column - 1]; }
  // The characters of an absolute row (80 bytes), or a stretch of it.
  std::string RowText(int row) const;
  std::string Text(int column, int row, int length) const;
  // The cursor in absolute coordinates.
  int absoluteCursorColumn() const { return left_ + cx_ - 1; }
  int absoluteCursorRow() const { return top_ + cy_ - 1; }

  void SetObserver(ScreenObserver* observer) { observer_ = observer; }
  // Rises with every change.
  uint64_t revision() const { return revision_; }

 private:
  void Put(uint8_t ch);
  void NewLine();
  void ScrollUp();
  void Changed();

  std::array<std::array<ScreenCell, kColumns>, kRows> cells_{};
  int left_ = 1, top_ = 1, right_ = kColumns, bottom_ = kRows;
  int cx_ = 1, cy_ = 1;
  uint8_t attr_ = 0x07;
  bool cursorVisible_ = true;
  ScreenObserver* observer_ = nullptr;
  uint64_t revision_ = 0;
};

}  // namespace vornix
