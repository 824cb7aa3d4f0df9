/*
 * Lays out check boxes column by column and keeps their state as the bits of one word. Drawing,
 * the cursor and clicks all take an item's place from Column and Row, so they agree on the layout.
 * Arrow keys move sel_ alone, while Space, clicks and hot keys go through Toggle.
 */
#include "editor/ui/check_boxes.h"

#include <algorithm>

#include "common/bytes.h"
#include "editor/ui/dialog.h"
#include "editor/ui/palette.h"

namespace vornix::ui {

CheckBoxes::CheckBoxes(const Rect& bounds, std::vector<std::string> items)
    : Control(bounds), items_(std::move(items)) {
  // The value has one bit per item and no room for a seventeenth.
  if (items_.size() > 16) items_.resize(16);
}

void CheckBoxes::Toggle(int item) {
  if (item >= 0 && item < Count()) value_ ^= uint16_t(1u << item);
}

int CheckBoxes::Column(int item) const {
  const int h = Height();
  int col = 0;
  // Adds up the columns wholly before the item. With height 3 and a longest first text of 5, item
  // 4 starts at 5 + 6 = 11. Column(i + Height()) works for the last column too and gives its right
  // edge.
  for (int first = 0; first + h <= item; first += h) {
    int width = 0;
    for (int i = first; i < first + h && i < Count(); ++i)
      width = std::max(width, DisplayLength(items_[size_t(i)]));
    col += width + 6;
  }
  return col;
}

int CheckBoxes::Row(int item) const {
  return item % Height();
}

void CheckBoxes::Draw(Canvas& canvas) const {
  const int w = bounds().Width();
  canvas.Fill(bounds().AtOrigin(), ' ', color::kCluster);
  for (int i = 0; i < Count(); ++i) {
    const int x = Column(i), y = Row(i);
    if (x >= w) continue;
    const uint8_t attr = (i == sel_ && focused()) ? color::kClusterFocused : color::kCluster;
    const int next = Column(i + Height());
    canvas.Fill({{x, y}, {std::min(next, w) - x, 1}}, ' ', attr);
    canvas.Write(x, y, Checked(i) ? " [X] " : " [ ] ", attr);
    canvas.WriteHot(x + 5, y, items_[size_t(i)], attr, attr);
  }
}

std::optional<CursorPos> CheckBoxes::Cursor() const {
  if (Count() == 0) return std::nullopt;
  return CursorPos{Column(sel_) + 2, Row(sel_)};
}

void CheckBoxes::HandleKey(Event& event) {
  const int n = Count(), h = Height();
  if (n == 0) return;
  switch (event.key) {
    case key::kUp:
      // Adding n keeps the remainder from going negative: from item 0 of 5, (0 + 5 - 1) % 5 = 4.
      sel_ = (sel_ + n - 1) % n;
      break;
    case key::kDown:
      sel_ = (sel_ + 1) % n;
      break;
    case key::kRight:
      if (sel_ + h < n) sel_ += h;
      break;
    case key::kLeft:
      if (sel_ - h >= 0) sel_ -= h;
      break;
    case ' ':
      Toggle(sel_);
      break;
    default:
      // Left uncleared so that the dialog can act on Tab, Enter and hot keys.
      return;
  }
  event.Clear();
}

void CheckBoxes::HandleClick(Point at) {
  for (int i = 0; i < Count(); ++i) {
    if (Row(i) == at.y && at.x >= Column(i) && at.x < Column(i + Height())) {
      sel_ = i;
      Toggle(i);
      return;
    }
  }
}

bool CheckBoxes::HandleHotKey(int keyCode) {
  for (int i = 0; i < Count(); ++i) {
    if (IsAltHotKey(keyCode, HotLetter(items_[size_t(i)]))) {
      if (owner()) owner()->Focus(this);
      sel_ = i;
      Toggle(i);
      return true;
    }
  }
  return false;
}

void CheckBoxes::SetData(const uint8_t* record) {
  // Bits beyond the last item come back unchanged from GetData, since Toggle refuses those items.
  value_ = GetU16(record);
}

void CheckBoxes::GetData(uint8_t* record) const {
  PutU16(record, value_);
}

}  // namespace vornix::ui
