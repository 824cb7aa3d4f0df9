// A rectangle of screen cells: a is the top-left cell, b the cell just past
// the bottom-right one, so the size is (b.x - a.x) x (b.y - a.y).
#pragma once

#include <algorithm>

namespace vornix::ui {

struct Rect {
  int ax = 0, ay = 0, bx = 0, by = 0;

  int Width() const { return bx - ax; }
  int Height() const { return by - ay; }
  bool Contains(int x, int y) const { return x >= ax && x < bx && y >= ay && y < by; }
  bool Empty() const { return bx <= ax || by <= ay; }
  Rect Moved(int dx, int dy) const { return {ax + dx, ay + dy, bx + dx, by + dy}; }
  Rect Intersect(const Rect& o) const {
    return {std::max(ax, o.ax), std::max(ay, o.ay), std::min(bx, o.bx), std::min(by, o.by)};
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace vornix::ui
