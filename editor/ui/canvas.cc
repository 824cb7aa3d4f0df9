#include "editor/ui/canvas.h"

#include "editor/ui/palette.h"

namespace vornix::ui {

Canvas::Canvas(Screen& screen) : screen_(screen), clip_{0, 0, Screen::kColumns, Screen::kRows} {}

Canvas Canvas::Sub(const Rect& r) const {
  Rect onScreen = r.Moved(ox_, oy_);
  return Canvas(screen_, onScreen.ax, onScreen.ay, onScreen.Intersect(clip_));
}

void Canvas::Put(int x, int y, uint8_t ch, uint8_t attr) {
  int sx = ox_ + x, sy = oy_ + y;
  if (!clip_.Contains(sx, sy)) return;
  screen_.SetCell(sx + 1, sy + 1, {ch, attr});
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
    Put(x + drawn++, y, static_cast<uint8_t>(c), hot ? hotAttr : attr);
  }
  return drawn;
}

void Canvas::Fill(const Rect& r, uint8_t ch, uint8_t attr) {
  for (int y = r.ay; y < r.by; ++y)
    for (int x = r.ax; x < r.bx; ++x) Put(x, y, ch, attr);
}

void Canvas::Shade(const Rect& r) {
  for (int y = r.ay; y < r.by; ++y) {
    for (int x = r.ax; x < r.bx; ++x) {
      int sx = ox_ + x, sy = oy_ + y;
      if (!clip_.Contains(sx, sy)) continue;
      ScreenCell cell = screen_.At(sx + 1, sy + 1);
      cell.attr = color::kShadow;
      screen_.SetCell(sx + 1, sy + 1, cell);
    }
  }
}

void Canvas::ShowCursor(int x, int y) {
  int sx = ox_ + x, sy = oy_ + y;
  if (!clip_.Contains(sx, sy)) return;
  screen_.SetFullWindow();
  screen_.MoveTo(sx + 1, sy + 1);
  screen_.SetCursorVisible(true);
}

}  // namespace vornix::ui
