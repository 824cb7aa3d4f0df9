/*
 * Maps a view's coordinates to screen cells and drops whatever falls outside the clip. Put, Shade
 * and ShowCursor test each cell with OnScreen, and the text and fill methods draw through Put, so
 * callers may pass positions partly or wholly outside the view.
 */
#include "editor/ui/canvas.h"

#include "editor/ui/palette.h"
#include "editor/ui/screen_point.h"

namespace vornix::ui {

Canvas::Canvas(Screen& screen)
    : screen_(screen), clip_{{0, 0}, {Screen::kColumns, Screen::kRows}} {}

Canvas Canvas::Sub(const Rect& r) const {
  // Only the clip is cut; the origin stays where r puts it, even off the screen. A view at screen
  // column -3 shows its own column 3 in screen column 0.
  const Rect onScreen = r.Moved(origin_);
  return Canvas(screen_, onScreen.origin, onScreen.Intersect(clip_));
}

bool Canvas::OnScreen(int x, int y, Point& cell) const {
  cell = {origin_.x + x, origin_.y + y};
  return clip_.Contains(cell);
}

void Canvas::Put(int x, int y, uint8_t ch, uint8_t attr) {
  Point cell;
  if (!OnScreen(x, y, cell)) return;
  const ScreenPoint at = ToScreen(cell);
  screen_.SetCell(at.column, at.row, {ch, attr});
}

void Canvas::Write(int x, int y, std::string_view text, uint8_t attr) {
  for (char c : text) Put(x++, y, static_cast<uint8_t>(c), attr);
}

int Canvas::WriteHot(int x, int y, std::string_view tildeText, uint8_t attr, uint8_t hotAttr) {
  bool hot = false;
  int drawn = 0;
  for (char c : tildeText) {
    if (c == '~') {
      hot = !hot;
      continue;
    }
    // The count advances for clipped characters too, so the result does not depend on the clip:
    // "~O~k" gives 2.
    Put(x + drawn++, y, static_cast<uint8_t>(c), hot ? hotAttr : attr);
  }
  return drawn;
}

void Canvas::Fill(const Rect& r, uint8_t ch, uint8_t attr) {
  for (int y = r.top(); y < r.bottom(); ++y)
    for (int x = r.left(); x < r.right(); ++x) Put(x, y, ch, attr);
}

void Canvas::Shade(const Rect& r) {
  for (int y = r.top(); y < r.bottom(); ++y) {
    for (int x = r.left(); x < r.right(); ++x) {
      Point cell;
      if (!OnScreen(x, y, cell)) continue;
      const ScreenPoint at = ToScreen(cell);
      ScreenCell shaded = screen_.At(at.column, at.row);
      shaded.attr = color::kShadow;
      screen_.SetCell(at.column, at.row, shaded);
    }
  }
}

void Canvas::ShowCursor(int x, int y) {
  Point cell;
  // Outside the clip the cursor is left as it was, which during a redraw means hidden.
  if (!OnScreen(x, y, cell)) return;
  const ScreenPoint at = ToScreen(cell);
  screen_.SetFullWindow();
  screen_.MoveTo(at.column, at.row);
  screen_.SetCursorVisible(true);
}

}  // namespace vornix::ui
