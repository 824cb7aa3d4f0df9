// A cluster of check boxes " [X] text" holding a 16-bit value (bit k = box
// k + 1). Items fill columns as high as the cluster, one after another; a
// column is as wide as its longest text plus six. Up and Down move through
// the items, Left and Right by a column; Space or a click toggles one. Enter
// is left to the dialog (it presses the default button).
//
// Record: the value as a little-endian 16-bit word.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/ui/control.h"

namespace vornix::ui {

class CheckBoxes : public Control {
 public:
  CheckBoxes(const Rect& bounds, std::vector<std::string> items);

  uint16_t value() const { return value_; }
  void SetValue(uint16_t value) { value_ = value; }
  int selected() const { return sel_; }
  bool Checked(int item) const { return (value_ >> item) & 1; }
  void Toggle(int item);
  // The column where item starts and its row, in the cluster's coordinates.
  int Column(int item) const;
  int Row(int item) const;

  void Draw(Canvas& canvas) const override;
  std::optional<CursorPos> Cursor() const override;
  bool Selectable() const override { return true; }
  void HandleKey(Event& event) override;
  void HandleClick(Point at) override;
  bool HandleHotKey(int keyCode) override;

  size_t DataSize() const override { return 2; }
  void SetData(const uint8_t* record) override;
  void GetData(uint8_t* record) const override;

 private:
  int Count() const { return int(items_.size()); }
  int Height() const { return std::max(1, bounds().Height()); }

  std::vector<std::string> items_;
  uint16_t value_ = 0;
  int sel_ = 0;
};

}  // namespace vornix::ui
