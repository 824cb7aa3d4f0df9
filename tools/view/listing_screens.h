// The file listing's screens on the web site: plain CP437 text for
// downloading, one screen per printed page (a form feed ends one), never read
// for display codes. Written as the listing's bytes arrive, in pieces of any
// size, so that memory stays bounded whatever the listing's size.
#pragma once

#include <string>
#include <string_view>

namespace vornix {

class ListingScreens {
 public:
  // Appends the screens to *out; with out nullptr only the widest line is
  // counted, as it would be written.
  explicit ListingScreens(std::string* out) : out_(out) {}

  // The next bytes: what can be written of them so far is appended to *out
  // (the caller may take it away in between). A Ctrl-Z ends the text.
  void Feed(std::string_view bytes);
  // Ends the last line and closes the open screen. Returns the widest line
  // in columns (tabs set at 8-column stops, form feeds taking none).
  int Finish();

 private:
  void Char(char c);
  void EndLine(bool ended);
  void OpenScreen();
  void CloseScreen();

  std::string* out_;
  bool open_ = false;          // a screen is open
  bool lineHasBytes_ = false;  // the current line holds a byte, a form feed say
  bool onlyBreaks_ = true;     // ... and none but form feeds
  bool heldCr_ = false;        // a CR that ends the line if a LF follows
  bool ended_ = false;         // a Ctrl-Z was seen
  int column_ = 0;
  int widest_ = 0;
};

}  // namespace vornix
