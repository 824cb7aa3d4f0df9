/*
 * Collects a bulletin as UTF-8: PlayBulletin gets a TextRenderer that appends to the string
 * BulletinAsText returns.
 */
#include "tools/view/text_renderer.h"

#include "common/cp437.h"

namespace vornix {

void TextRenderer::Text(std::string_view cp437, uint8_t) {
  for (char c : cp437) {
    // A tab is copied as it is, bypassing the code page table.
    if (c == '\t') {
      out_ += c;
    } else {
      AppendUtf8(out_, kCp437ToUnicode[uint8_t(c)]);
    }
  }
}

std::string BulletinAsText(std::string_view bytes) {
  std::string out;
  TextRenderer renderer(out);
  PlayBulletin(bytes, renderer);
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

}  // namespace vornix
