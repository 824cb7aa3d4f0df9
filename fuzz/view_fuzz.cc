// A bulletin of arbitrary bytes through vornixview's display-code parser and
// its renderers: plain text, HTML, the site's pages and the terminal (with
// and without key waits at the pauses).
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "tools/view/ansi_renderer.h"
#include "tools/view/display_codes.h"
#include "tools/view/html_page.h"
#include "tools/view/site_page.h"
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

  // A site page is the same page however its bulletin is cut into pieces.
  const size_t piece = size == 0 ? 1 : 1 + data[0] % 64;
  const BulletinBytes inPieces = [&](const std::function<void(std::string_view)>& take) {
    for (size_t from = 0; from < size; from += piece) take(bytes.substr(from, piece));
  };
  for (BulletinKind kind : {BulletinKind::kDisplayCodes, BulletinKind::kPlainText}) {
    const std::string whole = BulletinPage("Fuzz", "Fuzz", kind, bytes, {}, true);
    std::string cut;
    WriteBulletinPage([&](std::string_view text) { cut += text; }, "Fuzz", "Fuzz",
                      {kind, ScreenColumns(kind, inPieces), inPieces}, {}, true);
    if (cut != whole) std::abort();
  }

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
