// A one-line text field holding at most maxLength characters, scrolled
// sideways inside its rectangle (the first and last columns show arrows when
// there is more text). Editing keys: characters, Backspace, Delete, Left,
// Right, Home, End, Ctrl-Y (clear). On gaining the focus its whole text is
// selected, and a typed character replaces it. Esc, Enter, Tab and Alt keys
// always pass on to the dialog, however full the line is.
//
// Record: a length byte and maxLength character bytes, as in the file; the
// bytes behind the text are given back as they came in.
#pragma once

#include <string>
#include <vector>

#include "editor/ui/control.h"

namespace vornix::ui {

class InputLine : public Control {
 public:
  InputLine(const Rect& bounds, int maxLength);

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  int maxLength() const { return maxLength_; }
  int cursor() const { return cur_; }
  int firstShown() const { return first_; }
  bool allSelected() const { return selected_ && !text_.empty(); }

  void Draw(Canvas& canvas) const override;
  std::optional<CursorPos> Cursor() const override;
  bool Selectable() const override { return true; }
  void FocusChanged(bool focused) override;
  void HandleKey(Event& event) override;
  void HandleClick(Point at) override;

  size_t DataSize() const override { return size_t(maxLength_) + 1; }
  void SetData(const uint8_t* record) override;
  void GetData(uint8_t* record) const override;

 private:
  int Visible() const { return std::max(0, bounds().Width() - 2); }
  void Scroll();
  void DeleteSelection();

  int maxLength_;
  std::string text_;
  std::vector<uint8_t> stored_;  // the record's character bytes as they came in
  int cur_ = 0;
  int first_ = 0;
  bool selected_ = false;
};

}  // namespace vornix::ui
