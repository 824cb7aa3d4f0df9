// The BBS display codes carried in bulletin text: "@CLS@" clears the caller's
// screen, "@PAUSE@" waits for a key and "@XY@" (two hexadecimal digits,
// background then foreground) sets the colour. Codes are recognised in either
// letter case; an "@" that starts no code is text, so no input is an error.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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

// Plays a whole bulletin file into a sink and returns false when the sink
// stopped it at a pause. Lines end in CR LF or LF; a Ctrl-Z ends the text, as
// it does for DOS. The colour starts at kDefaultAttribute. A line that holds a
// "@CLS@" or "@PAUSE@" and otherwise only colour codes takes no room on the
// screen: it gives no line end of its own.
bool PlayBulletin(std::string_view bytes, DisplaySink& sink);

}  // namespace vornix
