// Drawing into the virtual screen through a view's own coordinates: a canvas
// has an origin (the view's top-left cell on the screen) and a clip rectangle
// in screen cells; nothing is drawn outside it.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/ui/geometry.h"
#include "platform/screen.h"

namespace vornix::ui {

class Canvas {
 public:
  // The whole screen.
  explicit Canvas(Screen& screen);
  // A canvas for r, given in this canvas's coordinates, clipped to this one.
  Canvas Sub(const Rect& r) const;

  void Put(int x, int y, uint8_t ch, uint8_t attr);
  // Plain text from (x, y) in one attribute.
  void Write(int x, int y, std::string_view text, uint8_t attr);
  // "~x~" text: the parts between tildes in hotAttr. Returns the length drawn.
  int WriteHot(int x, int y, std::string_view tildeText, uint8_t attr, uint8_t hotAttr);
  void Fill(const Rect& r, uint8_t ch, uint8_t attr);
  // Darkens r (the shadow of a window), keeping its characters.
  void Shade(const Rect& r);
  // Shows the text cursor at (x, y).
  void ShowCursor(int x, int y);

  Point origin() const { return origin_; }

 private:
  Canvas(Screen& screen, Point origin, const Rect& clip)
      : screen_(screen), origin_(origin), clip_(clip) {}
  // The screen cell under (x, y), or false when it lies outside the clip.
  bool OnScreen(int x, int y, Point& cell) const;

  Screen& screen_;
  Point origin_;
  Rect clip_;  // screen cells
};

}  // namespace vornix::ui
