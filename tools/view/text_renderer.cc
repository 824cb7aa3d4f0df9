/*
 * Turns a bulletin's CP437 bytes into UTF-8: the player drives the renderer, which fills a buffer
 * that is handed on and emptied after each call.
 */
#include "tools/view/text_renderer.h"

#include "common/cp437.h"

namespace vornix {

void TextRenderer::Text(std::string_view cp437, uint8_t) {
  for (char c : cp437) {
    if (c == '\t') {
      out_ += c;
    } else {
      AppendUtf8(out_, kCp437ToUnicode[uint8_t(c)]);
    }
  }
}

void TextStream::Flush() {
  if (text_.empty()) return;
  // Kept before the buffer is cleared: Finish needs it to see whether a line end is missing.
  last_ = text_.back();
  write_(text_);
  text_.clear();
}

void TextStream::Feed(std::string_view bytes) {
  player_.Feed(bytes);
  Flush();
}

void TextStream::Finish() {
  player_.Finish();
  Flush();
  if (last_ != '\n') {
    text_ += '\n';
    Flush();
  }
}

std::string BulletinAsText(std::string_view bytes) {
  std::string out;
  TextStream text([&out](std::string_view piece) { out += piece; });
  text.Feed(bytes);
  text.Finish();
  return out;
}

}  // namespace vornix
