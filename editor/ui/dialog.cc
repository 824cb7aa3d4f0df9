/*
 * Owns the controls of a modal window, draws them and routes input to them. A key is offered to
 * the focused control, then to the dialog's own keys, then to the controls' hot keys, while a
 * click goes to one control at most. Ending is only recorded: EndModal stores the command, and the
 * loop feeding HandleEvent stops when it sees a nonzero end state, so a command of 0 would leave
 * the dialog running.
 */
#include "editor/ui/dialog.h"

#include <stdexcept>

#include "editor/ui/button.h"
#include "editor/ui/palette.h"

namespace vornix::ui {

namespace {
// Box-drawing characters of code page 437.
constexpr uint8_t kDoubleTopLeft = 0xC9, kDoubleTopRight = 0xBB, kDoubleBottomLeft = 0xC8,
                  kDoubleBottomRight = 0xBC, kDoubleHorizontal = 0xCD, kDoubleVertical = 0xBA;
constexpr uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9,
                  kHorizontal = 0xC4, kVertical = 0xB3;
constexpr uint8_t kCloseMark = 0xFE;  // the small square inside "[ ]"
constexpr int kCloseBoxX = 2;         // "[■]" stands in columns 2..4 of the top line
}  // namespace

bool Control::focused() const {
  return owner_ && owner_->focusedControl() == this;
}

Dialog::Dialog(const Rect& bounds, std::string title)
    : bounds_(bounds), title_(std::move(title)), origin_(bounds.origin) {}

Dialog::~Dialog() = default;

void Dialog::Add(std::unique_ptr<Control> control) {
  // Set after construction, so a control's constructor still sees a null owner.
  control->owner_ = this;
  controls_.push_back(std::move(control));
}

size_t Dialog::DataSize() const {
  size_t n = 0;
  for (const auto& c : controls_) n += c->DataSize();
  return n;
}

void Dialog::SetData(std::span<const uint8_t> record) {
  // Controls get a bare pointer without a length, so their offsets stay inside the record only if
  // the total matches here.
  if (record.size() != DataSize()) throw std::logic_error("dialog record of the wrong size");
  const uint8_t* p = record.data();
  for (const auto& c : controls_) {
    c->SetData(p);
    p += c->DataSize();
  }
}

void Dialog::GetData(std::span<uint8_t> record) const {
  if (record.size() != DataSize()) throw std::logic_error("dialog record of the wrong size");
  uint8_t* p = record.data();
  for (const auto& c : controls_) {
    c->GetData(p);
    p += c->DataSize();
  }
}

Control* Dialog::focusedControl() const {
  return focus_ >= 0 ? controls_[size_t(focus_)].get() : nullptr;
}

void Dialog::Focus(Control* control) {
  // A control that belongs to another dialog changes nothing either, because the search below
  // finds no index for it.
  if (!control || !control->Selectable() || control == focusedControl()) return;
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].get() != control) continue;
    Control* old = focusedControl();
    // Moved before the callbacks, so focused() already gives the new answer in both of them.
    focus_ = int(i);
    if (old) old->FocusChanged(false);
    control->FocusChanged(true);
    return;
  }
}

void Dialog::FocusFirst() {
  Control* firstSelectable = nullptr;
  Control* defaultButton = nullptr;
  // The first selectable control that is not a button ends the search; buttons passed on the way
  // are only remembered in case none follows. With nothing selectable, Focus gets null and leaves
  // focus_ alone.
  for (const auto& c : controls_) {
    if (!c->Selectable()) continue;
    auto* button = dynamic_cast<Button*>(c.get());
    if (!button) {
      Focus(c.get());
      return;
    }
    if (!firstSelectable) firstSelectable = c.get();
    if (button->isDefault() && !defaultButton) defaultButton = c.get();
  }
  Focus(defaultButton ? defaultButton : firstSelectable);
}

void Dialog::FocusNext(bool forward) {
  const int n = int(controls_.size());
  if (n == 0) return;
  // Without a focus, the start is chosen so that the first step lands on an end: forward from -1
  // gives 0, backward from 0 gives n - 1.
  int i = focus_ < 0 ? (forward ? -1 : 0) : focus_;
  // One full round at most, so the search ends even when no control is selectable.
  for (int step = 0; step < n; ++step) {
    i = (i + (forward ? 1 : -1) + n) % n;
    if (controls_[size_t(i)]->Selectable()) {
      Focus(controls_[size_t(i)].get());
      return;
    }
  }
}

// Button::Draw asks this too, so the button it highlights is the one Enter presses.
Button* Dialog::ActingDefault() const {
  if (auto* focusedButton = dynamic_cast<Button*>(focusedControl())) return focusedButton;
  for (const auto& c : controls_) {
    auto* button = dynamic_cast<Button*>(c.get());
    if (button && button->isDefault()) return button;
  }
  return nullptr;
}

void Dialog::Draw(Canvas& screenCanvas, bool active) const {
  const int w = bounds_.Width(), h = bounds_.Height();
  const Rect onScreen = ScreenRect();
  // The shadow: two columns to the right, one row below.
  screenCanvas.Shade({{onScreen.right(), onScreen.top() + 1}, {2, h}});
  // The two strips meet without overlapping: for a dialog at column 10 with w = 30, this one
  // covers columns 12 to 39 and the other 40 and 41. They lie outside the frame, so they need
  // screenCanvas; the canvas c below would clip them away.
  screenCanvas.Shade({{onScreen.left() + 2, onScreen.bottom()}, {w - 2, 1}});

  Canvas c = screenCanvas.Sub(onScreen);
  const uint8_t frame = active ? color::kFrameActive : color::kFramePassive;
  c.Fill(bounds_.AtOrigin(), ' ', color::kDialog);
  const uint8_t hl = active ? kDoubleHorizontal : kHorizontal;
  const uint8_t vl = active ? kDoubleVertical : kVertical;
  for (int x = 1; x < w - 1; ++x) {
    c.Put(x, 0, hl, frame);
    c.Put(x, h - 1, hl, frame);
  }
  for (int y = 1; y < h - 1; ++y) {
    c.Put(0, y, vl, frame);
    c.Put(w - 1, y, vl, frame);
  }
  c.Put(0, 0, active ? kDoubleTopLeft : kTopLeft, frame);
  c.Put(w - 1, 0, active ? kDoubleTopRight : kTopRight, frame);
  c.Put(0, h - 1, active ? kDoubleBottomLeft : kBottomLeft, frame);
  c.Put(w - 1, h - 1, active ? kDoubleBottomRight : kBottomRight, frame);

  // The title, cut at the frame's width less ten and centred; the close box
  // is drawn after it, over the blank in front of a title that long.
  const int room = w - 10;
  if (!title_.empty() && room > 0) {
    // With w = 20, a title of 15 characters is cut to 10 and starts at column 5.
    const int len = std::min<int>(int(title_.size()), room);
    const int x = (w - len) / 2;
    c.Put(x - 1, 0, ' ', frame);
    c.Write(x, 0, std::string_view(title_).substr(0, size_t(len)), frame);
    c.Put(x + len, 0, ' ', frame);
  }
  if (active) {
    c.Put(kCloseBoxX, 0, '[', frame);
    c.Put(kCloseBoxX + 1, 0, kCloseMark, color::kCloseIcon);
    c.Put(kCloseBoxX + 2, 0, ']', frame);
  }

  for (const auto& control : controls_) {
    // Clipped to both the control's bounds and the dialog, so a control cannot paint over the rest
    // of the screen.
    Canvas cc = c.Sub(control->bounds());
    control->Draw(cc);
  }
  if (active) {
    if (Control* f = focusedControl()) {
      if (auto cursor = f->Cursor()) c.Sub(f->bounds()).ShowCursor(cursor->x, cursor->y);
    }
  }
}

void Dialog::HandleEvent(Event& event) {
  if (event.kind == EventKind::kKey) {
    HandleKey(event);
  } else if (event.kind == EventKind::kMouseDown) {
    HandleMouse(event);
  } else if (event.kind == EventKind::kCommand) {
    if (event.command == kCommandClose) EndModal(kCommandCancel);
    // Other commands stop here, so one queued with PutEvent and taken during a modal run does not
    // reach Application::HandleEvent.
    event.Clear();
  } else {
    event.Clear();
  }
}

void Dialog::HandleKey(Event& event) {
  if (Control* f = focusedControl()) {
    f->HandleKey(event);
    if (event.kind == EventKind::kNothing) return;
  }
  // Copied because Clear resets the key. From here on the dialog consumes it, whether or not
  // anything answers to it.
  const int code = event.key;
  event.Clear();
  switch (code) {
    case key::kTab:
      FocusNext(true);
      return;
    case key::kShiftTab:
      FocusNext(false);
      return;
    case key::kEnter:
      if (Button* b = ActingDefault()) b->Press();
      return;
    case key::kEsc:
    case key::Alt(key::F(3)):
      EndModal(kCommandCancel);
      return;
    default:
      break;
  }
  // The first control in insertion order that answers takes the key, so of two equal hot letters
  // only the earlier one acts.
  for (const auto& c : controls_)
    if (c->HandleHotKey(code)) return;
}

void Dialog::HandleMouse(Event& event) {
  // The cell in the dialog's own coordinates.
  const Point at{event.at.x - origin_.x, event.at.y - origin_.y};
  event.Clear();
  if (!bounds_.AtOrigin().Contains(at)) return;
  if (at.y == 0 && at.x >= kCloseBoxX && at.x <= kCloseBoxX + 2) {
    EndModal(kCommandCancel);
    return;
  }
  // Backwards, because later controls are drawn over earlier ones and the topmost should get the
  // click.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control* c = it->get();
    if (!c->bounds().Contains(at)) continue;
    // Focus moves before the click is delivered, so the click handler of a selectable control runs
    // with the focus already on it.
    if (c->Selectable()) Focus(c);
    c->HandleClick({at.x - c->bounds().left(), at.y - c->bounds().top()});
    return;
  }
}

}  // namespace vornix::ui
