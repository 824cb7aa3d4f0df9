#include "tools/view/listing_screens.h"

#include <algorithm>

#include "common/cp437.h"
#include "tools/view/html_page.h"

namespace vornix {

void ListingScreens::OpenScreen() {
  if (open_) return;
  if (out_) *out_ += "<section class=\"screen\">\n<pre>\n";
  open_ = true;
}

void ListingScreens::CloseScreen() {
  if (!open_) return;
  if (out_) *out_ += "</pre>\n</section>\n";
  open_ = false;
}

void ListingScreens::Char(char c) {
  lineHasBytes_ = true;
  if (c == '\f') {
    CloseScreen();
    return;
  }
  onlyBreaks_ = false;
  OpenScreen();
  if (out_) {
    std::string utf8;
    AppendUtf8(utf8, c == '\t' ? U'\t' : kCp437ToUnicode[uint8_t(c)]);
    AppendHtmlEscaped(*out_, utf8);
  }
  column_ = c == '\t' ? (column_ / 8 + 1) * 8 : column_ + 1;
}

// A line that is only form feeds is a page break and takes no room; any
// other line, an empty one too, is a line of the open screen.
void ListingScreens::EndLine(bool ended) {
  widest_ = std::max(widest_, column_);
  if (!(lineHasBytes_ && onlyBreaks_)) {
    OpenScreen();
    if (ended && out_) *out_ += '\n';
  }
  column_ = 0;
  lineHasBytes_ = false;
  onlyBreaks_ = true;
}

void ListingScreens::Feed(std::string_view bytes) {
  for (char c : bytes) {
    if (ended_) return;
    if (c == '\x1A') {
      ended_ = true;
      return;
    }
    if (heldCr_) {
      heldCr_ = false;
      if (c == '\n') {
        EndLine(true);
        continue;
      }
      Char('\r');
    }
    if (c == '\r') {
      heldCr_ = true;
    } else if (c == '\n') {
      EndLine(true);
    } else {
      Char(c);
    }
  }
}

int ListingScreens::Finish() {
  if (heldCr_) Char('\r');
  heldCr_ = false;
  // The last line, without a line end, when it holds anything.
  if (lineHasBytes_) EndLine(false);
  CloseScreen();
  return widest_;
}

}  // namespace vornix
