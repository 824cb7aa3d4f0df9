// Cells of the windowing layer, counted from 0: column x, row y, the screen's
// top-left cell at (0, 0). A rectangle is its top-left cell and its size.
#pragma once

#include <algorithm>

namespace vornix::ui {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;  // the top-left cell
  Size size;

  int left() const { return origin.x; }
  int top() const { return origin.y; }
  // The column and the row just past the rectangle.
  int right() const { return origin.x + size.width; }
  int bottom() const { return origin.y + size.height; }
  int Width() const { return size.width; }
  int Height() const { return size.height; }

  bool Contains(Point p) const {
    return p.x >= left() && p.x < right() && p.y >= top() && p.y < bottom();
  }
  bool Empty() const { return size.width <= 0 || size.height <= 0; }
  Rect Moved(Point by) const { return {{origin.x + by.x, origin.y + by.y}, size}; }
  // The same size at (0, 0): a view's own coordinates.
  Rect AtOrigin() const { return {{0, 0}, size}; }
  Rect Intersect(const Rect& o) const {
    const int l = std::max(left(), o.left()), t = std::max(top(), o.top());
    const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    return {{l, t}, {std::max(0, r - l), std::max(0, b - t)}};
  }
  // Everything from topLeft up to, not including, the column and row of end.
  static Rect Spanning(Point topLeft, Point end) {
    return {topLeft, {end.x - topLeft.x, end.y - topLeft.y}};
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace vornix::ui
