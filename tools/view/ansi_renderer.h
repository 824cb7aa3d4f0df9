// Shows a bulletin on a terminal that speaks ANSI and UTF-8: the sixteen PC
// colours as ANSI colours, CP437 as UTF-8, a new screen at "@CLS@" and a key
// wait at "@PAUSE@".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tools/view/display_codes.h"
#include "tools/view/pause_answer.h"

namespace vornix {

// The ANSI colour sequence of an attribute. A background of 8..15 (the blink
// bit on a PC) shows as the bright background, as BBS terminals with iCE
// colours show it; nothing blinks.
std::string AnsiColour(uint8_t attribute);

class AnsiRenderer : public DisplaySink {
 public:
  // write receives the output in pieces. waitForKey, when set, is called at
  // each "@PAUSE@" after the output so far was written, with the prompt to
  // show. With it, "@CLS@" clears the terminal; without it,
  // nothing waits and a new screen starts after a blank line instead, so that
  // no output is cleared away unseen.
  // colours false leaves out every colour sequence: the text alone, for a
  // file, a pipe or NO_COLOR. What has been rendered goes to write at each
  // pause, at the end, and whenever 64 KB of it have gathered.
  AnsiRenderer(std::function<void(std::string_view)> write,
               std::function<PauseAnswer(std::string_view prompt)> waitForKey, bool colours = true);

  void Text(std::string_view cp437, uint8_t attribute) override;
  void LineEnd() override;
  void ClearScreen() override;
  // False when the sysop asked for the next bulletin or to quit.
  bool Pause() override;
  // The sysop asked to quit at a pause: show no further bulletin.
  bool quit() const { return quit_; }
  // Resets the colours, ends an open line and writes what is left.
  void Finish();

 private:
  void Flush();
  void ResetColour();

  std::function<void(std::string_view)> write_;
  std::function<PauseAnswer(std::string_view prompt)> waitForKey_;
  std::string buffer_;
  int shownAttribute_ = -1;  // the attribute the terminal is in; -1: its default
  bool atLineStart_ = true;
  bool anyOutput_ = false;
  bool quit_ = false;
  bool colours_ = true;
};

}  // namespace vornix
