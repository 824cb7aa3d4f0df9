// The status line: items of text (with "~x~" highlights), key and command.
// An item answers to its key and to a click; an item with an empty text is
// not shown but still answers to its key.
#pragma once

#include <string>
#include <vector>

#include "editor/ui/canvas.h"
#include "editor/ui/geometry.h"

namespace vornix::ui {

struct StatusItem {
  std::string text;
  int keyCode = 0;
  int command = 0;
};

class StatusLine {
 public:
  // bounds: screen cells, one row.
  StatusLine(const Rect& bounds, std::vector<StatusItem> items);

  const Rect& bounds() const { return bounds_; }
  const std::vector<StatusItem>& items() const { return items_; }
  void Draw(Canvas& screenCanvas) const;
  // The command for a key, or 0.
  int CommandForKey(int keyCode) const;
  // The command of the item under screen column x, or 0.
  int CommandAt(int x) const;

 private:
  Rect bounds_;
  std::vector<StatusItem> items_;
};

}  // namespace vornix::ui
