#include "tools/view/site_page.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "common/cp437.h"
#include "tools/view/html_page.h"

namespace vornix {

namespace {

// The grid is as wide as the widest line, from 80 columns (the caller's
// screen) up to 132; a longer line scrolls inside its screen, not the page.
constexpr int kScreenColumns = 80;
constexpr int kWidestGrid = 132;

// The body's side padding, twice, in px: the room a screen may not take.
constexpr int kSideRoom = 24;

std::string StyleSheet() {
  std::string css;
  // Phones must not enlarge the text of wide blocks: the grid would break.
  // The page's colour is the root's own: a body measured as a container does
  // not lend its background to the window.
  css += "html { background: #1C1C1C; -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }\n";
  css += "body { background: #1C1C1C; color: #AAAAAA; margin: 0; padding: 8px " +
         std::to_string(kSideRoom / 2) + "px; font-family: sans-serif; }\n";
  css += "a { color: #55FFFF; }\n";
  css += "h1 { font-size: 1.3em; color: #FFFFFF; margin: 0.3em 0; }\n";
  css += "h2 { font-size: 1.1em; color: #55FFFF; margin: 1em 0 0.5em; }\n";
  css += "nav, .written { margin: 0.3em 0 0.8em; }\n";
  css += "ul.bulletins { list-style: none; padding: 0; }\n";
  css += "ul.bulletins li { margin: 0.5em 0; }\n";
  css += "ul.bulletins .when { margin-left: 0.6em; white-space: nowrap; }\n";
  css += ".bulletin { --cols: " + std::to_string(kScreenColumns) + "; }\n";
  // The font size follows the width of the page, so that --cols character
  // cells and half a cell of padding on each side fit beside the body's
  // padding; 0.625 em is a little more than a cell of the fonts named (0.55
  // to 0.61 em). Never larger than 16px, never smaller than 12px: on a
  // phone the screen scrolls sideways inside its box rather than shrink
  // past reading. Browsers that measure the body as a
  // container (cqw) leave a scroll bar out of the width; the others go by
  // the window (vw). A screen never grows past its container.
  const std::string cells = "((var(--cols) + 1) * 0.625)";
  css += "body { container-type: inline-size; }\n";
  css += ".screen { font-family: ";
  css += kBulletinFontStack;
  css += "; font-size: clamp(12px, calc((100vw - " + std::to_string(kSideRoom) + "px) / " + cells +
         "), 16px);";
  css += " font-size: clamp(12px, calc(100cqw / " + cells + "), 16px);";
  css += " width: calc((var(--cols) + 1) * 1ch); max-width: 100%; box-sizing: border-box;";
  css += " padding: 0.5em 0.5ch; margin: 0 0 1em; overflow-x: auto;";
  css += " background: #000000; color: #AAAAAA; }\n";
  // Box-drawing glyphs span the font's whole height: a tighter line joins them up.
  css += ".screen pre { font: inherit; line-height: 1.15; margin: 0; }\n";
  css += ".pause { border-top: 1px dashed #55FFFF; border-bottom: 1px dashed #55FFFF;";
  css += " color: #55FFFF; font-size: 12px; text-align: center; margin: 0.4em 0; }\n";
  // The trends: bars drawn to the width, their figures for screen readers.
  css += ".trend { max-width: 60em; }\n";
  css += ".trend svg.bars { display: block; width: 100%; height: 8em; background: #000000; }\n";
  css += ".trend svg.small { height: 4em; }\n";
  css += ".trend .axis { display: flex; justify-content: space-between; margin: 0.2em 0; }\n";
  css += "table.figures { position: absolute; width: 1px; height: 1px; overflow: hidden;";
  css += " clip: rect(0 0 0 0); clip-path: inset(50%); white-space: nowrap; }\n";
  AppendPaletteStyles(css);
  return css;
}

}  // namespace

void AppendPageHead(std::string& page, std::string_view title) {
  page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  AppendHtmlEscaped(page, title);
  page += "</title>\n<style>\n";
  page += StyleSheet();
  page += "</style>\n</head>\n<body>\n";
}

namespace {

void AppendTime(std::string& page, const DateTime& t) {
  char iso[32];
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                t.Minute, t.Second);
  page += "<time datetime=\"";
  page += iso;
  page += "\">" + WrittenText(t) + "</time>";
}

// The file listing: plain text, one screen per printed page (a form feed
// ends one); text is never read for display codes.
int AppendPlainScreens(std::string& out, std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  int widest = 0;
  bool open = false;
  auto openScreen = [&] {
    if (open) return;
    out += "<section class=\"screen\">\n<pre>\n";
    open = true;
  };
  auto closeScreen = [&] {
    if (!open) return;
    out += "</pre>\n</section>\n";
    open = false;
  };
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    bool ended = end != std::string_view::npos;
    std::string_view line = bytes.substr(start, (ended ? end : bytes.size()) - start);
    start = ended ? end + 1 : bytes.size();
    if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line that is only form feeds is a page break and takes no room.
    bool onlyBreaks = !line.empty() && line.find_first_not_of('\f') == std::string_view::npos;
    int column = 0;
    std::string text;
    for (char c : line) {
      if (c == '\f') {
        if (!text.empty()) {
          openScreen();
          AppendHtmlEscaped(out, text);
          text.clear();
        }
        closeScreen();
        continue;
      }
      AppendUtf8(text, c == '\t' ? U'\t' : kCp437ToUnicode[uint8_t(c)]);
      column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
    }
    widest = std::max(widest, column);
    if (onlyBreaks) continue;
    openScreen();
    AppendHtmlEscaped(out, text);
    if (ended) out += '\n';
  }
  closeScreen();
  return widest;
}

void AppendBulletin(std::string& page, BulletinKind kind, std::string_view bytes, bool showPauses) {
  std::string screens;
  int widest = kind == BulletinKind::kPlainText ? AppendPlainScreens(screens, bytes)
                                                : AppendBulletinScreens(screens, bytes, showPauses);
  int columns = std::clamp(widest, kScreenColumns, kWidestGrid);
  page += "<article class=\"bulletin\"";
  if (columns != kScreenColumns) page += " style=\"--cols: " + std::to_string(columns) + "\"";
  page += ">\n";
  page += screens;
  page += "</article>\n";
}

}  // namespace

std::string SiteTitle(std::string_view bbsNameCp437) {
  size_t from = bbsNameCp437.find_first_not_of(' ');
  if (from == std::string_view::npos) return "BBS bulletins";
  size_t to = bbsNameCp437.find_last_not_of(' ');
  std::string title;
  for (char c : bbsNameCp437.substr(from, to - from + 1)) {
    AppendUtf8(title, kCp437ToUnicode[uint8_t(c)]);
  }
  return title;
}

std::string WrittenText(const DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                t.Minute);
  return text;
}

std::string BulletinPage(std::string_view siteTitle, std::string_view title, BulletinKind kind,
                         std::string_view bytes, const DateTime& written, bool showPauses) {
  std::string page;
  AppendPageHead(page, std::string(title) + " - " + std::string(siteTitle));
  page += "<nav><a href=\"";
  page += kIndexPageName;
  page += "\">";
  AppendHtmlEscaped(page, siteTitle);
  page += "</a></nav>\n<h1>";
  AppendHtmlEscaped(page, title);
  page += "</h1>\n<p class=\"written\">Written ";
  AppendTime(page, written);
  page += "</p>\n";
  AppendBulletin(page, kind, bytes, showPauses);
  page += "</body>\n</html>\n";
  return page;
}

std::string IndexPage(std::string_view siteTitle, const std::vector<IndexEntry>& entries,
                      const std::optional<std::string>& barChart, bool showPauses,
                      const std::optional<std::string>& trends) {
  std::string page;
  AppendPageHead(page, siteTitle);
  page += "<h1>";
  AppendHtmlEscaped(page, siteTitle);
  page += "</h1>\n";
  if (entries.empty()) {
    page += "<p class=\"written\">No bulletins have been written yet.</p>\n";
  } else {
    auto key = [](const DateTime& t) {
      return std::tuple(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
    };
    const IndexEntry* newest = &entries[0];
    for (const IndexEntry& e : entries) {
      if (key(e.written) > key(newest->written)) newest = &e;
    }
    page += "<p class=\"written\">The day's bulletins, written ";
    AppendTime(page, newest->written);
    page += "</p>\n";
  }
  if (barChart) {
    page += "<section class=\"chart\">\n";
    AppendBulletin(page, BulletinKind::kDisplayCodes, *barChart, showPauses);
    page += "</section>\n";
  }
  if (trends) page += *trends;
  if (!entries.empty()) {
    page += "<ul class=\"bulletins\">\n";
    for (const IndexEntry& e : entries) {
      page += "<li><a href=\"";
      AppendHtmlEscaped(page, e.pageName);
      page += "\">";
      AppendHtmlEscaped(page, e.title);
      page += "</a><span class=\"when\">";
      AppendTime(page, e.written);
      page += "</span></li>\n";
    }
    page += "</ul>\n";
  }
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace vornix
