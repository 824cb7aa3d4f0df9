#include "tools/view/site_page.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "common/cp437.h"
#include "tools/view/html_page.h"
#include "tools/view/listing_screens.h"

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

// The <article> of a bulletin's screens, written piece by piece: page holds
// what is not written yet and is empty on return.
void WriteBulletin(const PageWrite& write, std::string& page, const PageScreens& screens,
                   bool showPauses) {
  page += "<article class=\"bulletin\"";
  if (screens.columns != kScreenColumns) {
    page += " style=\"--cols: " + std::to_string(screens.columns) + "\"";
  }
  page += ">\n";
  auto writeEach = [&](auto& out) {
    screens.bytes([&](std::string_view piece) {
      out.Feed(piece);
      write(page);
      page.clear();
    });
    out.Finish();
  };
  if (screens.kind == BulletinKind::kPlainText) {
    ListingScreens out(&page);
    writeEach(out);
  } else {
    BulletinScreens out(page, showPauses);
    writeEach(out);
  }
  page += "</article>\n";
  write(page);
  page.clear();
}

// A bulletin held whole, given in one piece.
PageScreens ScreensOf(BulletinKind kind, std::string_view bytes) {
  BulletinBytes give = [bytes](const std::function<void(std::string_view)>& take) { take(bytes); };
  const int columns = ScreenColumns(kind, give);
  return {kind, columns, std::move(give)};
}

// A page written into a string.
PageWrite AppendTo(std::string& page) {
  return [&page](std::string_view text) { page += text; };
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

int ScreenColumns(BulletinKind kind, const BulletinBytes& bytes) {
  auto widest = [&](auto& count) {
    bytes([&](std::string_view piece) { count.Feed(piece); });
    return count.Finish();
  };
  int columns = 0;
  if (kind == BulletinKind::kPlainText) {
    ListingScreens count(nullptr);
    columns = widest(count);
  } else {
    BulletinWidth count;
    columns = widest(count);
  }
  return std::clamp(columns, kScreenColumns, kWidestGrid);
}

void WriteBulletinPage(const PageWrite& write, std::string_view siteTitle, std::string_view title,
                       const PageScreens& screens, const DateTime& written, bool showPauses) {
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
  WriteBulletin(write, page, screens, showPauses);
  page += "</body>\n</html>\n";
  write(page);
}

std::string BulletinPage(std::string_view siteTitle, std::string_view title, BulletinKind kind,
                         std::string_view bytes, const DateTime& written, bool showPauses) {
  std::string page;
  WriteBulletinPage(AppendTo(page), siteTitle, title, ScreensOf(kind, bytes), written, showPauses);
  return page;
}

void WriteIndexPage(const PageWrite& write, std::string_view siteTitle,
                    const std::vector<IndexEntry>& entries, const PageScreens* barChart,
                    bool showPauses, const std::optional<std::string>& trends) {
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
    WriteBulletin(write, page, *barChart, showPauses);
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
  write(page);
}

std::string IndexPage(std::string_view siteTitle, const std::vector<IndexEntry>& entries,
                      const std::optional<std::string>& barChart, bool showPauses,
                      const std::optional<std::string>& trends) {
  std::string page;
  std::optional<PageScreens> chart;
  if (barChart) chart = ScreensOf(BulletinKind::kDisplayCodes, *barChart);
  WriteIndexPage(AppendTo(page), siteTitle, entries, chart ? &*chart : nullptr, showPauses, trends);
  return page;
}

}  // namespace vornix
