// Texts in a dialog. A label names a control: a click on it or Alt + its hot
// letter focuses that control, and it lights up while the control has the
// focus. A label linked to no control is a heading. A static text shows lines
// broken at "\n" (and wrapped at blanks); a line starting with "\x03" is centred.
#pragma once

#include <string>

#include "editor/ui/control.h"

namespace vornix::ui {

class Label : public Control {
 public:
  Label(const Rect& bounds, std::string text, Control* link);

  Control* link() const { return link_; }
  void Draw(Canvas& canvas) const override;
  void HandleClick(Point at) override;
  bool HandleHotKey(int keyCode) override;

 private:
  std::string text_;
  Control* link_;
};

class StaticText : public Control {
 public:
  // The "\x03" that starts a centred line.
  static constexpr char kCentre = '\x03';
  StaticText(const Rect& bounds, std::string text);
  void Draw(Canvas& canvas) const override;

 private:
  std::string text_;
};

}  // namespace vornix::ui
