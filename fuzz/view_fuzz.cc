// A bulletin of arbitrary bytes through vornixview's display-code parser and
// its three renderers: plain text, HTML and the terminal (with and without
// key waits at the pauses).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/view/ansi_renderer.h"
#include "tools/view/display_codes.h"
#include "tools/view/html_page.h"
#include "tools/view/text_renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornix;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Every byte of a line is in exactly one piece, in order.
  std::string_view line = bytes.substr(0, bytes.find('\n'));
  size_t at = 0;
  for (const DisplayPiece& piece : ParseDisplayLine(line)) {
    if (piece.text.data() != line.data() + at || piece.text.empty()) std::abort();
    at += piece.text.size();
  }
  if (at != line.size()) std::abort();

  (void)BulletinAsText(bytes);
  HtmlPage page;
  page.AddBulletin("FUZZ.BBS", bytes);
  (void)page.Finish("Fuzz");

  std::string shown;
  int pauses = 0;
  AnsiRenderer waiting([&](std::string_view s) { shown += s; },
                       [&](std::string_view) {
                         return ++pauses % 5 == 0 ? PauseAnswer::kNextBulletin : PauseAnswer::kGoOn;
                       });
  PlayBulletin(bytes, waiting);
  waiting.Finish();
  AnsiRenderer straight([&](std::string_view s) { shown += s; }, nullptr);
  PlayBulletin(bytes, straight);
  straight.Finish();
  return 0;
}
