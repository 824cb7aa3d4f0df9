/*
 * Lays items out from left to right, each shown one taking its display length plus two columns,
 * and finds commands by key or column. Draw and CommandAt repeat the same walk with the same stop,
 * so they must change together for clicks to match what is shown.
 */
#include "editor/ui/status_line.h"

#include "editor/ui/event.h"
#include "editor/ui/palette.h"

namespace vornix::ui {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusItem> items)
    : bounds_(bounds), items_(std::move(items)) {}

void StatusLine::Draw(Canvas& screenCanvas) const {
  Canvas line = screenCanvas.Sub(bounds_);
  const int w = bounds_.Width();
  line.Fill({{0, 0}, {w, 1}}, ' ', color::kMenuNormal);
  int x = 0;
  for (const StatusItem& item : items_) {
    if (item.text.empty()) continue;
    const int l = DisplayLength(item.text);
    // An item that does not fit whole is left out, as are the ones after it.
    if (x + l >= w) break;
    line.WriteHot(x + 1, 0, item.text, color::kMenuNormal, color::kMenuHot);
    x += l + 2;
  }
}

int StatusLine::CommandForKey(int keyCode) const {
  // Key 0 marks an item without a key, so it must not match one.
  if (keyCode == 0) return 0;
  for (const StatusItem& item : items_)
    if (item.keyCode == keyCode) return item.command;
  return 0;
}

int StatusLine::CommandAt(int x) const {
  int at = bounds_.left();
  for (const StatusItem& item : items_) {
    if (item.text.empty()) continue;
    const int l = DisplayLength(item.text);
    if (at + l >= bounds_.right()) break;
    if (x >= at && x < at + l + 2) return item.command;
    at += l + 2;
  }
  return 0;
}

}  // namespace vornix::ui
