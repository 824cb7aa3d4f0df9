/*
 * Draws the texts of a dialog and lets a label pass the focus to its linked control by way of its
 * owner. A label looks at the control's focus while drawing, so it keeps no lit state of its own.
 * Static text is broken into lines anew at each draw, to the width it has then.
 */
#include "editor/ui/label.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "editor/ui/dialog.h"
#include "editor/ui/palette.h"

namespace vornix::ui {

Label::Label(const Rect& bounds, std::string text, Control* link)
    : Control(bounds), text_(std::move(text)), link_(link) {}

void Label::Draw(Canvas& canvas) const {
  const bool lit = link_ && link_->focused();
  const uint8_t attr = lit ? color::kLabelLit : color::kLabel;
  canvas.Fill(bounds().AtOrigin(), ' ', attr);
  canvas.WriteHot(1, 0, text_, attr, color::kLabelHot);
}

void Label::HandleClick(Point) {
  if (link_ && owner()) owner()->Focus(link_);
}

bool Label::HandleHotKey(int keyCode) {
  const int hot = HotLetter(text_);
  // Without a link or an owner the label claims no key, and the caller may offer it elsewhere.
  if (!link_ || !owner() || !(IsAltHotKey(keyCode, hot) || IsPlainHotKey(keyCode, hot)))
    return false;
  owner()->Focus(link_);
  return true;
}

StaticText::StaticText(const Rect& bounds, std::string text)
    : Control(bounds), text_(std::move(text)) {}

namespace {

struct TextLine {
  std::string text;
  bool centred = false;
};

// Breaks text at "\n" and wraps each line at the last blank that fits width.
std::vector<TextLine> BreakLines(std::string_view text, int width) {
  std::vector<TextLine> lines;
  size_t start = 0;
  // The test is <= so that an empty text, or one ending in a line break, still gives a last empty
  // line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    bool centred = !line.empty() && line[0] == StaticText::kCentre;
    if (centred) line.remove_prefix(1);
    do {
      std::string_view piece = line;
      if (width > 0 && int(line.size()) > width) {
        // A blank at index width itself counts: at width 5, "hello big world" becomes "hello",
        // "big" and "world".
        size_t cut = line.rfind(' ', size_t(width));
        // A word longer than the width is cut hard, which also keeps the loop moving forward.
        if (cut == std::string_view::npos || cut == 0) cut = size_t(width);
        piece = line.substr(0, cut);
        line.remove_prefix(cut);
        while (!line.empty() && line[0] == ' ') line.remove_prefix(1);
      } else {
        line = {};
      }
      lines.push_back({std::string(piece), centred});
    } while (!line.empty());
    start = end + 1;
  }
  return lines;
}

}  // namespace

void StaticText::Draw(Canvas& canvas) const {
  const int w = bounds().Width(), h = bounds().Height();
  canvas.Fill(bounds().AtOrigin(), ' ', color::kStaticText);
  int y = 0;
  for (const TextLine& line : BreakLines(text_, w)) {
    if (y >= h) break;
    const int x = line.centred ? std::max(0, (w - int(line.text.size())) / 2) : 0;
    canvas.Write(x, y++, line.text, color::kStaticText);
  }
}

}  // namespace vornix::ui
