/*
 * Edits one line of text through three shared values: the cursor cur_, the first shown character
 * first_ and the selection flag. Keys, clicks, new text and a gained focus change them freely and
 * then call Scroll(), which puts cursor and scroll position back in range; Draw and Cursor rely on
 * that. SetData and GetData carry the text to and from the dialog's record.
 */
#include "editor/ui/input_line.h"

#include <algorithm>

#include "editor/ui/palette.h"

namespace vornix::ui {

namespace {
constexpr uint8_t kRightArrow = 0x10;
constexpr uint8_t kLeftArrow = 0x11;
}  // namespace

// The limit is 255 because the record keeps the length in one byte.
InputLine::InputLine(const Rect& bounds, int maxLength)
    : Control(bounds), maxLength_(std::clamp(maxLength, 0, 255)), stored_(size_t(maxLength_), 0) {}

void InputLine::SetText(std::string text) {
  if (int(text.size()) > maxLength_) text.resize(size_t(maxLength_));
  text_ = std::move(text);
  cur_ = int(text_.size());
  first_ = 0;
  selected_ = focused();
  Scroll();
}

// Clamps cur_ to the text, then moves first_ just far enough to show it. At width 10 with cur_ 12,
// lowest is 4, and Cursor() gives column 12 - 4 + 1 = 9, the last one.
void InputLine::Scroll() {
  cur_ = std::clamp(cur_, 0, int(text_.size()));
  if (first_ > cur_) first_ = cur_;
  // The cursor may stand on the last column (where the right arrow goes).
  const int lowest = cur_ - bounds().Width() + 2;
  if (first_ < lowest) first_ = lowest;
  first_ = std::max(first_, 0);
}

void InputLine::Draw(Canvas& canvas) const {
  const int w = bounds().Width();
  canvas.Fill(bounds().AtOrigin(), ' ', color::kInput);
  const std::string shown =
      text_.substr(std::min<size_t>(size_t(first_), text_.size()), size_t(Visible()));
  const bool selection = focused() && allSelected();
  canvas.Write(1, 0, shown, selection ? color::kInputSelection : color::kInput);
  if (int(text_.size()) - first_ + 2 > w) canvas.Put(w - 1, 0, kRightArrow, color::kInputArrow);
  if (focused() && first_ > 0) canvas.Put(0, 0, kLeftArrow, color::kInputArrow);
}

std::optional<CursorPos> InputLine::Cursor() const {
  return CursorPos{cur_ - first_ + 1, 0};
}

void InputLine::FocusChanged(bool focused) {
  selected_ = focused;
  if (focused) {
    cur_ = int(text_.size());
    first_ = 0;
    Scroll();
  }
}

void InputLine::DeleteSelection() {
  if (!allSelected()) return;
  text_.clear();
  cur_ = first_ = 0;
  selected_ = false;
}

void InputLine::HandleKey(Event& event) {
  const int k = event.key;
  switch (k) {
    // The arrows may take cur_ one step outside the text; Scroll() after the switch brings it
    // back.
    case key::kLeft:
      --cur_;
      break;
    case key::kRight:
      ++cur_;
      break;
    case key::kHome:
      cur_ = 0;
      break;
    case key::kEnd:
      cur_ = int(text_.size());
      break;
    case key::kBackspace:
      if (allSelected()) {
        DeleteSelection();
      } else if (cur_ > 0) {
        text_.erase(size_t(cur_ - 1), 1);
        --cur_;
      }
      break;
    case key::kDelete:
      if (allSelected()) {
        DeleteSelection();
      } else if (cur_ < int(text_.size())) {
        text_.erase(size_t(cur_), 1);
      }
      break;
    case key::Ctrl('y'):
      text_.clear();
      cur_ = 0;
      break;
    default:
      // Printable characters only; a full line takes them and keeps its text.
      if (k < ' ' || k > 0xFF || k == 0x7F) return;
      // Deleting comes before the length test, so a full line that is selected still takes the new
      // character.
      DeleteSelection();
      if (int(text_.size()) < maxLength_) {
        text_.insert(text_.begin() + cur_, char(k));
        ++cur_;
      }
      break;
  }
  selected_ = false;
  Scroll();
  event.Clear();
}

void InputLine::HandleClick(Point at) {
  selected_ = false;
  // Text starts at column 1, so a click on column 0 lands one character before first_ and scrolls
  // left by one.
  cur_ = first_ + at.x - 1;
  Scroll();
}

void InputLine::SetData(const uint8_t* record) {
  std::copy(record + 1, record + 1 + maxLength_, stored_.begin());
  const size_t len = std::min<size_t>(record[0], size_t(maxLength_));
  SetText(std::string(stored_.begin(), stored_.begin() + long(len)));
}

void InputLine::GetData(uint8_t* record) const {
  record[0] = uint8_t(text_.size());
  // The order matters: text "AB" over stored "HELLO" gives length 2 and the bytes "ABLLO".
  std::copy(stored_.begin(), stored_.end(), record + 1);
  std::copy(text_.begin(), text_.end(), record + 1);
}

}  // namespace vornix::ui
