// The base of everything placed inside a dialog: a rectangle relative to the
// dialog's frame, drawing, keys while focused, clicks, hot keys, and its share
// of the dialog's data record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "editor/ui/canvas.h"
#include "editor/ui/event.h"
#include "editor/ui/geometry.h"

namespace vornix::ui {

class Dialog;

struct CursorPos {
  int x = 0, y = 0;
};

class Control {
 public:
  explicit Control(const Rect& bounds) : bounds_(bounds) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const Rect& bounds() const { return bounds_; }
  Dialog* owner() const { return owner_; }
  bool focused() const;

  // Draws into a canvas whose origin is the control's top-left cell.
  virtual void Draw(Canvas& canvas) const = 0;
  // Where the text cursor stands while the control has the focus.
  virtual std::optional<CursorPos> Cursor() const { return std::nullopt; }
  // Controls that can have the focus (Tab stops at them).
  virtual bool Selectable() const { return false; }
  // Called when the control gains or loses the focus.
  virtual void FocusChanged(bool /*focused*/) {}
  // A key while the control has the focus; a key it takes is cleared.
  virtual void HandleKey(Event& /*event*/) {}
  // A click on a cell, in the control's coordinates.
  virtual void HandleClick(Point /*at*/) {}
  // A key that the focused control left: true when this control answers to
  // it (Alt + its hot letter, or for buttons the letter alone).
  virtual bool HandleHotKey(int /*keyCode*/) { return false; }

  // Data exchange: the control's bytes in the dialog's record.
  virtual size_t DataSize() const { return 0; }
  virtual void SetData(const uint8_t* /*record*/) {}
  virtual void GetData(uint8_t* /*record*/) const {}

 private:
  friend class Dialog;
  Rect bounds_;
  Dialog* owner_ = nullptr;
};

}  // namespace vornix::ui
