// Where the application's events come from: the terminal, or a script in tests.
#pragma once

#include <deque>
#include <functional>
#include <variant>

#include "editor/ui/event.h"

namespace vornix::ui {

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Waits for the next event. The screen is up to date when this is called,
  // so a terminal shows it first. False when the input has ended (the
  // terminal is gone, or the script is used up): modal runs then cancel.
  virtual bool GetEvent(Event& event) = 0;
};

// Events given in advance, with checks run in between (they see the screen as
// it stands when the next event is asked for).
class ScriptedEvents : public EventSource {
 public:
  ScriptedEvents& Add(const Event& event);
  ScriptedEvents& Key(int code) { return Add(Event::Key(code)); }
  // Each character of text as a key.
  ScriptedEvents& Type(std::string_view text);
  ScriptedEvents& Click(Point at);
  ScriptedEvents& Check(std::function<void()> check);
  bool GetEvent(Event& event) override;
  bool Empty() const { return steps_.empty(); }

 private:
  std::deque<std::variant<Event, std::function<void()>>> steps_;
};

}  // namespace vornix::ui
