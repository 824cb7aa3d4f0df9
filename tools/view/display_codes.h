// The BBS display codes carried in bulletin text: "@CLS@" clears the caller's
// screen, "@PAUSE@" waits for a key and "@XY@" (two hexadecimal digits,
// background then foreground) sets the colour. Codes are recognised in either
// letter case; an "@" that starts no code is text, so no input is an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/view/pc_colours.h"

namespace vornix {

enum class PieceKind { kText, kColour, kClearScreen, kPause };

struct DisplayPiece {
  PieceKind kind;
  std::string_view text;  // the bytes of the text or of the code itself
  uint8_t attribute = 0;  // kColour only
};

// Splits one line (without its line end) into runs of text and display codes.
// A code never spans lines, so callers split the text into lines first.
std::vector<DisplayPiece> ParseDisplayLine(std::string_view line);

// What a bulletin does on the caller's screen, in order.
class DisplaySink {
 public:
  virtual ~DisplaySink() = default;
  // CP437 bytes shown in one attribute (background high nibble, foreground low).
  virtual void Text(std::string_view cp437, uint8_t attribute) = 0;
  virtual void LineEnd() = 0;
  virtual void ClearScreen() = 0;
  // Returns false when the viewer is to stop here.
  virtual bool Pause() = 0;
};

// Plays a bulletin into a sink as its bytes arrive, in pieces of any size.
// Lines end in CR LF or LF; a Ctrl-Z ends the text, as it does for DOS. The
// colour starts at kDefaultAttribute. A line that holds a "@CLS@" or
// "@PAUSE@" and otherwise only colour codes takes no room on the screen: it
// gives no line end of its own. Memory stays bounded whatever the length of
// the bulletin or of a line: text goes to the sink as soon as no code can
// start in it any more.
class BulletinPlayer {
 public:
  explicit BulletinPlayer(DisplaySink& sink) : sink_(sink) {}
  // The next bytes of the bulletin; false once the sink stopped it at a
  // pause (what follows is then ignored).
  bool Feed(std::string_view bytes);
  // Plays the last line, which has no line end; false when stopped.
  bool Finish();

 private:
  // Plays line_ up to keepFrom (the whole of it when the line ended there).
  void Play(size_t keepFrom);
  void EndLine();

  DisplaySink& sink_;
  std::string line_;  // the current line's bytes not yet played
  uint8_t attribute_ = kDefaultAttribute;
  bool hasText_ = false, hasScreenCode_ = false;
  bool stopped_ = false;
  bool ended_ = false;  // a Ctrl-Z was seen
};

// Plays a whole bulletin file into a sink and returns false when the sink
// stopped it at a pause.
bool PlayBulletin(std::string_view bytes, DisplaySink& sink);

}  // namespace vornix
