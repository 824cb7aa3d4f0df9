// Where the windowing layer meets the screen and the terminal. The virtual
// screen (platform/screen.h) numbers columns and rows from 1, as the DOS text
// screen did, and terminals report mouse positions the same way; the
// windowing layer and its events count cells from 0. A cell crosses between
// the two only through these conversions.
#pragma once

#include "editor/ui/geometry.h"

namespace vornix::ui {

struct ScreenPoint {
  int column = 1, row = 1;
  bool operator==(const ScreenPoint&) const = default;
};

constexpr ScreenPoint ToScreen(Point p) {
  return {p.x + 1, p.y + 1};
}
constexpr Point FromScreen(ScreenPoint s) {
  return {s.column - 1, s.row - 1};
}

}  // namespace vornix::ui
