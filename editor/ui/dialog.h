// A modal dialog: a grey window with a double frame, a centred title and a
// close box, holding controls in insertion order. Tab and Shift-Tab move the
// focus through the selectable controls in that order; Enter presses the
// acting default button (the focused button, else the default one); Esc, the
// close box and Alt-F3 end it with kCommandCancel; a button ends it with its command.
//
// The data record is the controls' bytes one after another in insertion order.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "editor/ui/control.h"

namespace vornix::ui {

class Button;

class Dialog {
 public:
  // bounds are relative to the desktop.
  Dialog(const Rect& bounds, std::string title);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Centres the dialog on the desktop when it is executed.
  void SetCentred() { centred_ = true; }
  bool centred() const { return centred_; }
  const Rect& bounds() const { return bounds_; }
  const std::string& title() const { return title_; }

  // Adds a control (its rectangle relative to the dialog's frame) and returns it.
  template <class T, class... Args>
  T* Insert(Args&&... args) {
    auto control = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = control.get();
    Add(std::move(control));
    return raw;
  }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  // The record size and its exchange; REQUIRES: record.size() == DataSize().
  size_t DataSize() const;
  void SetData(std::span<const uint8_t> record);
  void GetData(std::span<uint8_t> record) const;

  // Places the dialog on the screen: origin is its top-left screen cell.
  void Place(Point origin) { origin_ = origin; }
  Rect ScreenRect() const { return {origin_, bounds_.size}; }

  // Before execution: focus on the first selectable control that is not a
  // button, else on the default button, else on the first selectable one.
  void FocusFirst();
  void Focus(Control* control);
  Control* focusedControl() const;
  void FocusNext(bool forward);

  void Draw(Canvas& screenCanvas, bool active) const;
  void HandleEvent(Event& event);

  // Ends the modal run with command; 0 while it runs.
  void EndModal(int command) { endState_ = command; }
  int endState() const { return endState_; }
  void ResetEndState() { endState_ = 0; }

  // The button that Enter presses, or none.
  Button* ActingDefault() const;

 private:
  void Add(std::unique_ptr<Control> control);
  void HandleKey(Event& event);
  void HandleMouse(Event& event);

  Rect bounds_;
  std::string title_;
  bool centred_ = false;
  std::vector<std::unique_ptr<Control>> controls_;
  int focus_ = -1;
  int endState_ = 0;
  Point origin_;  // on the screen
};

}  // namespace vornix::ui
