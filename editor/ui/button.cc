/*
 * Draws a push button with a half-block shadow and turns a space, a click on its face or its hot
 * letter into Press. Press only stores the command in the owning dialog; the modal loop stops once
 * the event handler has returned.
 */
#include "editor/ui/button.h"

#include <algorithm>

#include "editor/ui/dialog.h"
#include "editor/ui/palette.h"

namespace vornix::ui {

namespace {
constexpr uint8_t kLowerHalf = 0xDC;  // the shadow beside the face
constexpr uint8_t kUpperHalf = 0xDF;  // the shadow under it
constexpr uint8_t kFullBlock = 0xDB;  // beside a taller face
}  // namespace

Button::Button(const Rect& bounds, std::string title, int command, bool isDefault)
    : Control(bounds), title_(std::move(title)), command_(command), default_(isDefault) {}

void Button::Press() {
  if (owner()) owner()->EndModal(command_);
}

void Button::Draw(Canvas& canvas) const {
  const int w = bounds().Width(), h = bounds().Height();
  if (w < 2 || h < 1) return;
  uint8_t face = color::kButton;
  if (focused()) {
    face = color::kButtonFocused;
  } else if (owner() && owner()->ActingDefault() == this) {
    // ActingDefault prefers a focused button, so the default button loses this colour while
    // another button has the focus.
    face = color::kButtonDefault;
  }
  const int s = w - 1;  // the face takes columns 1 .. s - 1, the shadow column s
  const int faceRows = h >= 2 ? h - 1 : 1;
  // Four rows give face rows 0 to 2 with the title on row 1; two or three rows put it on row 0.
  const int titleRow = std::max(0, h / 2 - 1);
  for (int y = 0; y < faceRows; ++y) {
    canvas.Put(0, y, ' ', color::kButtonShadow);
    canvas.Fill({{1, y}, {s - 1, 1}}, ' ', face);
    canvas.Put(s, y, y == 0 ? kLowerHalf : kFullBlock, color::kButtonShadow);
    if (y == titleRow) {
      // With w = 10 and "~O~K", s is 9 and l is (9 - 2 - 1) / 2 = 3, so the title starts at column
      // 4 with three blank face cells on either side.
      const int l = std::max(1, (s - DisplayLength(title_) - 1) / 2);
      canvas.WriteHot(1 + l, y, title_, face, color::kButtonHot);
    }
  }
  if (h >= 2) {
    canvas.Fill({{0, h - 1}, {2, 1}}, ' ', color::kButtonShadow);
    canvas.Fill({{2, h - 1}, {w - 2, 1}}, kUpperHalf, color::kButtonShadow);
  }
}

void Button::HandleKey(Event& event) {
  if (event.key == ' ') {
    event.Clear();
    Press();
  }
}

void Button::HandleClick(Point at) {
  // The shadow is not part of the button.
  if (at.x >= 1 && at.x < bounds().Width() - 1 && at.y < bounds().Height() - 1) Press();
}

bool Button::HandleHotKey(int keyCode) {
  const int hot = HotLetter(title_);
  if (IsAltHotKey(keyCode, hot) || IsPlainHotKey(keyCode, hot)) {
    Press();
    return true;
  }
  return false;
}

}  // namespace vornix::ui
