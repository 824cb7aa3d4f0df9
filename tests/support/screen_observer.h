// What a test sees of the screen: the informative lines a module writes (what
// plain mode prints), and a console that records what a program shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/screen.h"

namespace vornix::testing {

// The informative lines, in order.
class InfoLines : public ScreenObserver {
 public:
  void OnInfoLine(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// A console that shows nothing and remembers everything: the program's own
// lines, its lines about a problem, the informative lines, how often the screen was shown and
// hidden, and the screen as it was when last hidden.
struct RecordingConsole : Console {
  std::vector<std::string> lines, info, errors;
  int shown = 0, hidden = 0;
  std::optional<Screen> lastShown;
  const Screen* screen = nullptr;

  void ShowScreen(const Screen& s) override {
    ++shown;
    screen = &s;
  }
  void Flush() override {}
  void HideScreen() override {
    if (screen) lastShown = *screen;
    screen = nullptr;
    ++hidden;
  }
  void PrintLine(std::string_view text) override { lines.emplace_back(text); }
  void ErrorLine(std::string_view text) override { errors.emplace_back(text); }
  void OnInfoLine(std::string_view text) override { info.emplace_back(text); }
};

}  // namespace vornix::testing
