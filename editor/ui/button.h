// A push button with a shadow: "~O~k" answers to Alt+O, and to O alone when
// the focused control does not take text. Pressing it ends the dialog with
// its command. Space presses the focused button.
#pragma once

#include <string>

#include "editor/ui/control.h"

namespace vornix::ui {

class Button : public Control {
 public:
  Button(const Rect& bounds, std::string title, int command, bool isDefault = false);

  int command() const { return command_; }
  bool isDefault() const { return default_; }
  const std::string& title() const { return title_; }
  void Press();

  void Draw(Canvas& canvas) const override;
  bool Selectable() const override { return true; }
  void HandleKey(Event& event) override;
  void HandleClick(Point at) override;
  bool HandleHotKey(int keyCode) override;

 private:
  std::string title_;
  int command_;
  bool default_;
};

}  // namespace vornix::ui
