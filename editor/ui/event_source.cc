/*
 * Plays a prepared queue of steps from front to back: GetEvent hands out the events and runs the
 * checks it meets on the way to the next one.
 */
#include "editor/ui/event_source.h"

namespace vornix::ui {

ScriptedEvents& ScriptedEvents::Add(const Event& event) {
  steps_.emplace_back(event);
  return *this;
}

ScriptedEvents& ScriptedEvents::Type(std::string_view text) {
  for (char c : text) Key(static_cast<unsigned char>(c));
  return *this;
}

ScriptedEvents& ScriptedEvents::Click(Point at) {
  Add(Event::MouseDown(at));
  return Add(Event::MouseUp(at));
}

ScriptedEvents& ScriptedEvents::Check(std::function<void()> check) {
  steps_.emplace_back(std::move(check));
  return *this;
}

bool ScriptedEvents::GetEvent(Event& event) {
  while (!steps_.empty()) {
    // The step leaves the queue before it runs, so a check that asks Empty() does not count
    // itself.
    auto step = std::move(steps_.front());
    steps_.pop_front();
    if (auto* e = std::get_if<Event>(&step)) {
      event = *e;
      return true;
    }
    std::get<std::function<void()>>(step)();
  }
  return false;
}

}  // namespace vornix::ui
