// One self-contained HTML page of one or several bulletins as the caller sees
// them: the exact PC palette, a monospace font with the box-drawing glyphs, 80
// columns, each "@CLS@" starting a screen section and each "@PAUSE@" shown as a
// divider. Every byte of a bulletin is escaped, so text that callers wrote
// (user names, file descriptions) can never become markup.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vornix {

// Fonts that carry the single and double box-drawing glyphs at one cell's
// width, so that boxes join up; monospace as the last resort.
inline constexpr std::string_view kBulletinFontStack =
    "\"DejaVu Sans Mono\", \"Cascadia Mono\", Consolas, \"Lucida Console\", Menlo, "
    "\"Liberation Mono\", \"Noto Sans Mono\", monospace";

// Appends UTF-8 text with &, <, >, " and ' escaped.
void AppendHtmlEscaped(std::string& out, std::string_view utf8);

// Appends a bulletin's screens (CP437 bytes with display codes): a
// <section class="screen"> for each screen ("@CLS@" starts the next), its
// text in a <pre> as <span>s of the colour classes .bX .fY. With showPauses
// each "@PAUSE@" is a divider, else it shows as nothing. Returns the widest
// line in columns (tabs set at 8-column stops).
int AppendBulletinScreens(std::string& out, std::string_view bytes, bool showPauses);

class BulletinPlayer;

// AppendBulletinScreens as the bulletin's bytes arrive, in pieces of any
// size: each Feed appends to out what can be written of them so far (the
// caller may take it away in between), Finish the rest. The same bytes
// give the same text however they are cut.
class BulletinScreens {
 public:
  BulletinScreens(std::string& out, bool showPauses);
  ~BulletinScreens();
  void Feed(std::string_view bytes);
  // Returns the widest line in columns, as AppendBulletinScreens does.
  int Finish();

 private:
  class Sink;
  std::unique_ptr<Sink> sink_;
  std::unique_ptr<BulletinPlayer> player_;
};

// The widest line that BulletinScreens returns for the same bytes, counted
// without writing anything.
class BulletinWidth {
 public:
  BulletinWidth();
  ~BulletinWidth();
  void Feed(std::string_view bytes);
  int Finish();

 private:
  class Sink;
  std::unique_ptr<Sink> sink_;
  std::unique_ptr<BulletinPlayer> player_;
};

// Appends the style rules of the colour classes: .f0 to .fF set the text
// colour, .b0 to .bF the background, in the PC palette.
void AppendPaletteStyles(std::string& css);

// The same page as HtmlPage, written piece by piece as the bulletins' bytes
// arrive, so that memory stays bounded whatever their size: the head at the
// start, each bulletin between BeginBulletin and EndBulletin, the end at
// Finish.
class HtmlPageStream {
 public:
  HtmlPageStream(std::function<void(std::string_view)> write, std::string_view title);
  ~HtmlPageStream();
  void BeginBulletin(std::string_view name);
  void Feed(std::string_view bytes);
  void EndBulletin();
  void Finish();

 private:
  void Flush();
  std::function<void(std::string_view)> write_;
  std::string out_;
  std::unique_ptr<BulletinScreens> screens_;
};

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
