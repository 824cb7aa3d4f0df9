// The terminal backend: shows the virtual screen on the terminal through
// ncursesw (code page 437 as wide characters, the 16 PC colours) and turns
// the terminal's input into events: keys (F-keys, Alt sent as an Esc prefix
// within a short delay), SGR mouse reports and resizes. On a terminal larger
// than the screen the screen stands in its middle.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "editor/ui/event_source.h"
#include "platform/screen.h"

namespace vornix::ui {

class Terminal : public EventSource {
 public:
  // How long an Esc waits for the key it prefixes (an Alt key) before it
  // counts as Esc alone.
  static constexpr int kAltDelayMs = 60;

  // True when standard input and output are both terminals.
  static bool Available();
  // Takes over the terminal; nothing (and the reason in error) when it cannot,
  // among others when it is smaller than the screen (then nothing is drawn).
  static std::unique_ptr<Terminal> Open(const Screen& screen, std::string& error);
  // Gives the terminal back as it was.
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows the screen, then waits for the next event.
  bool GetEvent(Event& event) override;

 private:
  explicit Terminal(const Screen& screen) : screen_(screen) {}
  void Render();
  // Where the screen's top-left cell stands on the terminal.
  Point Origin() const;
  bool ReadEvent(Event& event);
  int ColourPair(uint8_t attr);
  bool ReadAfterEsc(Event& event);

  const Screen& screen_;
  void* term_ = nullptr;  // the ncurses SCREEN
  bool started_ = false;
  bool wideColours_ = false;
  std::array<bool, 256> pairMade_{};
  std::array<std::array<ScreenCell, Screen::kColumns>, Screen::kRows> shown_{};
  bool shownValid_ = false;
  int failures_ = 0;  // input errors in a row
};

}  // namespace vornix::ui
