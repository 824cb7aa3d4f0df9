/*
 * Turns bulletins, CP437 bytes with display codes, into HTML pages. A BulletinPlayer splits the
 * bytes and drives one of two sinks: HtmlSink writes the markup, WidthSink only measures, and both
 * count through LineColumns so that their widths agree. HtmlPage gathers its bulletins in memory
 * and returns the page as one string. HtmlPageStream hands its output on after each step instead,
 * and needs its calls in order: BeginBulletin, Feed as often as needed, EndBulletin, and Finish
 * once after the last bulletin.
 */
#include "tools/view/html_page.h"

#include <algorithm>

#include "common/cp437.h"
#include "tools/view/display_codes.h"
#include "tools/view/pc_colours.h"

namespace vornix {

namespace {

constexpr std::string_view kPauseDivider =
    "<div class=\"pause\" role=\"separator\">@PAUSE@ &#x2500; the BBS waits for a key</div>\n";

void AppendEscapedChar(std::string& out, char32_t cp) {
  switch (cp) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      AppendUtf8(out, cp);
  }
}

// The upper-case digits matter: class names in the spans and in the style sheet are both made
// here, and CSS class names are matched by letter case.
char HexDigit(int v) {
  return "0123456789ABCDEF"[v & 15];
}

// The columns of the lines a bulletin shows, tabs set at 8-column stops;
// a new screen starts a new line.
class LineColumns {
 public:
  void Text(std::string_view cp437) {
    // One CP437 byte is one column. A tab moves to the next multiple of 8, and on by a full 8 from
    // a stop: column 3 goes to 8, column 8 to 16.
    for (char c : cp437) column_ = c == '\t' ? (column_ / 8 + 1) * 8 : column_ + 1;
  }
  void LineEnd() {
    widest_ = std::max(widest_, column_);
    column_ = 0;
  }
  // The widest line, the last one included.
  int Finish() {
    LineEnd();
    return widest_;
  }

 private:
  int column_ = 0;
  int widest_ = 0;
};

// Only counts the columns, as HtmlSink does while it writes.
class WidthSink : public DisplaySink {
 public:
  void Text(std::string_view cp437, uint8_t) override { columns_.Text(cp437); }
  void LineEnd() override { columns_.LineEnd(); }
  void ClearScreen() override { columns_.LineEnd(); }
  bool Pause() override { return true; }
  int Finish() { return columns_.Finish(); }

 private:
  LineColumns columns_;
};

// Writes one bulletin's screens into the page body.
class HtmlSink : public DisplaySink {
 public:
  HtmlSink(std::string& out, bool showPauses) : out_(out), showPauses_(showPauses) {}

  void Text(std::string_view cp437, uint8_t attribute) override {
    OpenPre();
    // A span stays open over several calls while the attribute is the same. Attribute 0x1F gives
    // the classes "b1 fF".
    if (spanAttribute_ != attribute) {
      CloseSpan();
      out_ += "<span class=\"b";
      out_ += HexDigit(Background(attribute));
      out_ += " f";
      out_ += HexDigit(Foreground(attribute));
      out_ += "\">";
      spanAttribute_ = attribute;
    }
    // Control bytes show as the PC's glyphs (never as raw controls in the
    // page); a tab stays a tab, which <pre> sets at 8-column stops.
    for (char c : cp437) AppendEscapedChar(out_, c == '\t' ? U'\t' : kCp437ToUnicode[uint8_t(c)]);
    columns_.Text(cp437);
  }

  void LineEnd() override {
    OpenPre();
    // Closed before the newline, so a span never runs over a line end; the next text opens its
    // own.
    CloseSpan();
    out_ += '\n';
    columns_.LineEnd();
  }

  // Opens nothing itself: the next text, line end or shown pause does. Two clears in a row
  // therefore leave no empty section and use up no screen number.
  void ClearScreen() override {
    CloseSection();
    columns_.LineEnd();
  }

  bool Pause() override {
    if (!showPauses_) return true;
    // The divider is a block element and may not stand inside a pre, but it does belong inside the
    // section. The column count is left alone, so the width is the same with and without dividers.
    ClosePre();
    OpenSection();
    out_ += kPauseDivider;
    return true;
  }

  // Closes what is open; returns the widest line in columns.
  int Finish() {
    CloseSection();
    return columns_.Finish();
  }

 private:
  // The open and close helpers keep the nesting section, pre, span. Opening an inner element opens
  // the outer ones first, closing an outer one closes the inner ones first, and a call with
  // nothing to do returns at once.
  void OpenSection() {
    if (sectionOpen_) return;
    ++screens_;
    out_ += "<section class=\"screen\" aria-label=\"Screen " + std::to_string(screens_) + "\">\n";
    sectionOpen_ = true;
  }
  // The newline after <pre> is dropped by HTML parsers, so a screen that
  // starts with an empty line keeps it.
  void OpenPre() {
    OpenSection();
    if (preOpen_) return;
    out_ += "<pre>\n";
    preOpen_ = true;
  }
  void CloseSpan() {
    if (spanAttribute_ < 0) return;
    out_ += "</span>";
    spanAttribute_ = -1;
  }
  void ClosePre() {
    if (!preOpen_) return;
    CloseSpan();
    out_ += "</pre>\n";
    preOpen_ = false;
  }
  void CloseSection() {
    ClosePre();
    if (!sectionOpen_) return;
    out_ += "</section>\n";
    sectionOpen_ = false;
  }

  // Only appended to, with no position remembered, so the owner may empty the string between two
  // calls, as HtmlPageStream::Flush does.
  std::string& out_;
  bool showPauses_;
  LineColumns columns_;
  // The attribute of the open span, or -1 for none; an int, because 0 to 255 are all possible
  // attributes.
  int spanAttribute_ = -1;
  bool preOpen_ = false;
  bool sectionOpen_ = false;
  int screens_ = 0;
};

std::string StyleSheet() {
  std::string css;
  css += "body { background: #1C1C1C; color: #AAAAAA; margin: 1em; font-family: sans-serif; }\n";
  css += "h1 { font-size: 1.3em; color: #FFFFFF; }\n";
  css += "h2 { font-size: 1.1em; color: #55FFFF; margin: 1.5em 0 0.5em; }\n";
  css += ".screen { font-family: ";
  css += kBulletinFontStack;
  css += "; font-size: 16px; background: #000000; color: #AAAAAA; width: max-content;";
  css += " min-width: 80ch; padding: 0.5em 0.5ch; margin: 0 0 1em; }\n";
  // Box-drawing glyphs span the font's whole height: a tighter line joins them up.
  css += ".screen pre { font: inherit; line-height: 1.15; margin: 0; }\n";
  css += ".pause { border-top: 1px dashed #55FFFF; border-bottom: 1px dashed #55FFFF;";
  css += " color: #55FFFF; font-size: 12px; text-align: center; margin: 0.4em 0; }\n";
  AppendPaletteStyles(css);
  return css;
}

}  // namespace

// Foreground and background get separate rules, so 32 rules cover all 256 attributes.
void AppendPaletteStyles(std::string& css) {
  for (int c = 0; c < 16; ++c) {
    css += ".f";
    css += HexDigit(c);
    css += " { color: ";
    css += kPcPalette[c];
    css += "; }\n";
  }
  for (int c = 0; c < 16; ++c) {
    css += ".b";
    css += HexDigit(c);
    css += " { background-color: ";
    css += kPcPalette[c];
    css += "; }\n";
  }
}

int AppendBulletinScreens(std::string& out, std::string_view bytes, bool showPauses) {
  BulletinScreens screens(out, showPauses);
  screens.Feed(bytes);
  return screens.Finish();
}

// Gives the header a nested name to declare, while HtmlSink itself stays private to this source
// file.
class BulletinScreens::Sink : public HtmlSink {
 public:
  using HtmlSink::HtmlSink;
};

// The player keeps a reference to the sink, so sink_ has to be declared before player_: members
// are initialised in declaration order and destroyed in reverse.
BulletinScreens::BulletinScreens(std::string& out, bool showPauses)
    : sink_(std::make_unique<Sink>(out, showPauses)),
      player_(std::make_unique<BulletinPlayer>(*sink_)) {}

BulletinScreens::~BulletinScreens() = default;

void BulletinScreens::Feed(std::string_view bytes) {
  player_->Feed(bytes);
}

int BulletinScreens::Finish() {
  // The player goes first because it may still hold the last line. Played after the sink had
  // closed its tags, that text would open a section that nothing closes.
  player_->Finish();
  return sink_->Finish();
}

class BulletinWidth::Sink : public WidthSink {};

BulletinWidth::BulletinWidth()
    : sink_(std::make_unique<Sink>()), player_(std::make_unique<BulletinPlayer>(*sink_)) {}

BulletinWidth::~BulletinWidth() = default;

void BulletinWidth::Feed(std::string_view bytes) {
  player_->Feed(bytes);
}

int BulletinWidth::Finish() {
  player_->Finish();
  return sink_->Finish();
}

void AppendHtmlEscaped(std::string& out, std::string_view utf8) {
  // Going byte by byte is right for UTF-8: the bytes of a multi-byte character are all 0x80 or
  // above and never equal one of these five.
  for (char c : utf8) {
    if (c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') {
      AppendEscapedChar(out, char32_t(c));
    } else {
      out += c;
    }
  }
}

void HtmlPage::AddBulletin(std::string_view name, std::string_view bytes) {
  body_ += "<article class=\"bulletin\">\n<h2>";
  AppendHtmlEscaped(body_, name);
  body_ += "</h2>\n";
  AppendBulletinScreens(body_, bytes, true);
  body_ += "</article>\n";
}

namespace {

std::string PageHead(std::string_view title) {
  std::string page;
  page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  AppendHtmlEscaped(page, title);
  page += "</title>\n<style>\n";
  page += StyleSheet();
  page += "</style>\n</head>\n<body>\n<h1>";
  AppendHtmlEscaped(page, title);
  page += "</h1>\n";
  return page;
}

constexpr std::string_view kPageTail = "</body>\n</html>\n";

}  // namespace

// Leaves body_ as it is, so more bulletins can be added and the page built again.
std::string HtmlPage::Finish(std::string_view title) const {
  return PageHead(title) + body_ + std::string(kPageTail);
}

HtmlPageStream::HtmlPageStream(std::function<void(std::string_view)> write, std::string_view title)
    : write_(std::move(write)), out_(PageHead(title)) {
  // The head goes out during construction, so write must be ready to be called by then.
  Flush();
}

HtmlPageStream::~HtmlPageStream() = default;

void HtmlPageStream::Flush() {
  if (!out_.empty()) write_(out_);
  out_.clear();
}

void HtmlPageStream::BeginBulletin(std::string_view name) {
  out_ += "<article class=\"bulletin\">\n<h2>";
  AppendHtmlEscaped(out_, name);
  out_ += "</h2>\n";
  // Writes into out_ for as long as the bulletin is open. Feed and EndBulletin use screens_
  // unchecked, so they are valid only between here and the reset in EndBulletin.
  screens_ = std::make_unique<BulletinScreens>(out_, true);
  Flush();
}

void HtmlPageStream::Feed(std::string_view bytes) {
  screens_->Feed(bytes);
  Flush();
}

void HtmlPageStream::EndBulletin() {
  // Must come before the article's end tag, as it plays the held last line and closes the open
  // section.
  screens_->Finish();
  screens_.reset();
  out_ += "</article>\n";
  Flush();
}

void HtmlPageStream::Finish() {
  out_ += kPageTail;
  Flush();
}

}  // namespace vornix
