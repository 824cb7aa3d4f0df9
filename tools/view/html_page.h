// One self-contained HTML page of one or several bulletins as the caller sees
// them: the exact PC palette, a monospace font with the box-drawing glyphs, 80
// columns, each "@CLS@" starting a screen section and each "@PAUSE@" shown as a
// divider. Every byte of a bulletin is escaped, so text that callers wrote
// (user names, file descriptions) can never become markup.
#pragma once

#include <string>
#include <string_view>

namespace vornix {

// Appends UTF-8 text with &, <, >, " and ' escaped.
void AppendHtmlEscaped(std::string& out, std::string_view utf8);

class HtmlPage {
 public:
  // Adds a bulletin under a heading (its file name, say). name is UTF-8 or
  // ASCII; bytes are the bulletin file's CP437 bytes.
  void AddBulletin(std::string_view name, std::string_view bytes);
  // The whole page with the given title.
  std::string Finish(std::string_view title) const;

 private:
  std::string body_;
};

}  // namespace vornix
