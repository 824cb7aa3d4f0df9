// The web site's pages and the bulletins a configuration names: titles, page
// names, escaping, screens and pauses, the grid's width and the index.
#include "tools/view/site_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/config_record.h"
#include "common/cp437.h"
#include "tools/view/site_bulletins.h"

namespace vornix {
namespace {

// Checks the site's HTML and the list of bulletins drawn from a ConfigRecord, mostly against exact
// expected strings. A page is built in two ways: BulletinPage and IndexPage take the bulletin's
// bytes whole, while WriteBulletinPage and WriteIndexPage read them through a PageScreens and send
// the page to a callback. Exact strings pin the first way, and the tests with cut bulletins
// require the second to give the same bytes. There the width is measured before writing starts, so
// the byte source must be readable twice. Body and Count pick out or tally the parts a test looks
// at.
size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
  // The search goes on one character after the last hit, so overlapping hits count as well: "aa"
  // is found twice in "aaa".
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The page body between <body> and </body>.
std::string Body(const std::string& page) {
  // 7 is the length of "<body>\n", so the result starts on the line after the tag. Both tags must
  // be in the page.
  size_t from = page.find("<body>\n") + 7, to = page.find("</body>");
  return page.substr(from, to - from);
}

// The 7 seconds tell the two forms of a time apart: the text a reader sees stops at 04:30, the
// datetime attribute goes on to 04:30:07.
const DateTime kWritten{2026, 12, 15, 4, 30, 7};

// Outer spaces are trimmed before the name is tested for emptiness, so five spaces give the same
// title as no name at all. The bytes 8F and 99 are Å and Ö in code page 437.
TEST(SiteTitle, TheBbsNameAsUtf8OrAStandIn) {
  struct Case {
    std::string bbsName;
    std::string title;
  } cases[] = {
      {"Vornix Sample BBS", "Vornix Sample BBS"},
      {"  The Board  ", "The Board"},
      {std::string("\x8F"
                   "STR\x99M <BBS>"),
       "ÅSTRÖM <BBS>"},  // escaped where it is used
      {"", "BBS bulletins"},
      {"     ", "BBS bulletins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bbsName);
    EXPECT_EQ(SiteTitle(c.bbsName), c.title);
  }
}

TEST(WrittenText, DateAndTimeToTheMinute) {
  EXPECT_EQ(WrittenText(kWritten), "2026-12-15 04:30");
  // Seconds are cut off, not rounded: 23:59:59 stays 23:59 and does not move on to the next day.
  EXPECT_EQ(WrittenText({1999, 1, 2, 23, 59, 59}), "1999-01-02 23:59");
}

// Pins the frame of a page in full. In a colour code the first digit is the background and the
// second the foreground, so @1E@ gives the classes b1 and fE. The span is closed before the line
// end, and the code itself leaves no text.
TEST(BulletinPage, HeadLinkTitleAndTime) {
  std::string page = BulletinPage("My BBS", "Who called yesterday", BulletinKind::kDisplayCodes,
                                  "@1E@hi\r\n", kWritten, false);
  EXPECT_NE(page.find("<title>Who called yesterday - My BBS</title>"), std::string::npos);
  EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
            std::string::npos);
  EXPECT_EQ(Body(page),
            "<nav><a href=\"index.html\">My BBS</a></nav>\n"
            "<h1>Who called yesterday</h1>\n"
            "<p class=\"written\">Written <time datetime=\"2026-12-15T04:30:07\">2026-12-15 "
            "04:30</time></p>\n"
            "<article class=\"bulletin\">\n"
            "<section class=\"screen\" aria-label=\"Screen 1\">\n"
            "<pre>\n"
            "<span class=\"b1 fE\">hi</span>\n"
            "</pre>\n"
            "</section>\n"
            "</article>\n");
}

// Text comes into a page from three places, the board's name, the bulletin's title and the
// bulletin's bytes, and each carries markup here.
TEST(BulletinPage, EverythingIsEscaped) {
  // _cp437 turns the UTF-8 literal into code page 437, so │ goes into the bulletin as the single
  // byte B3.
  std::string bulletin(" @1F@│@1E@ <script>alert(1)</script> Tom & \"Jerry\" 'x'\r\n"_cp437);
  std::string page = BulletinPage("<b>Board & Co</b>", "Top <i>callers</i>",
                                  BulletinKind::kDisplayCodes, bulletin, kWritten, false);
  // The page has no tags of these three kinds of its own, so a count of zero shows that no input
  // got through raw.
  EXPECT_EQ(Count(page, "<script"), 0u);
  EXPECT_EQ(Count(page, "<b>"), 0u);
  EXPECT_EQ(Count(page, "<i>"), 0u);
  // No colour code falls inside this text, so it is one span and can be searched for as one
  // string.
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt; Tom &amp; &quot;Jerry&quot; "
                      "&#39;x&#39;"),
            std::string::npos);
  EXPECT_NE(page.find("<title>Top &lt;i&gt;callers&lt;/i&gt; - &lt;b&gt;Board &amp; "
                      "Co&lt;/b&gt;</title>"),
            std::string::npos);
  EXPECT_NE(page.find("<nav><a href=\"index.html\">&lt;b&gt;Board &amp; Co&lt;/b&gt;</a></nav>"),
            std::string::npos);
  // The listing is escaped as well.
  std::string listing = BulletinPage("B", "File listing", BulletinKind::kPlainText,
                                     "A.ZIP <img src=x onerror=alert(2)>\r\n", kWritten, false);
  // The listing's rows are written without colour spans, so their escaping is checked apart.
  // Turning the angle brackets into entities is what stops the tag; the attribute's text stays as
  // it was.
  EXPECT_EQ(Count(listing, "<img"), 0u);
  EXPECT_NE(listing.find("A.ZIP &lt;img src=x onerror=alert(2)&gt;"), std::string::npos);
}

// @CLS@ starts a new screen and @PAUSE@ does not. The @CLS@ at the very start opens no empty
// screen ahead of "one", which is why "three" is on Screen 2. A code alone on its line takes the
// line end with it, so no empty row is left between "one" and "two".
TEST(BulletinPage, PausesShowAsNothingUnlessAsked) {
  const std::string bulletin = "@CLS@\r\none\r\n@PAUSE@\r\ntwo\r\n@PAUSE@\r\n@CLS@\r\nthree\r\n";
  const std::string divider =
      "<div class=\"pause\" role=\"separator\">@PAUSE@ &#x2500; the BBS waits for a key</div>\n";
  std::string hidden =
      Body(BulletinPage("B", "T", BulletinKind::kDisplayCodes, bulletin, kWritten, false));
  // The divider's own text holds @PAUSE@, so these two counts together rule out both the divider
  // and the raw code.
  EXPECT_EQ(Count(hidden, "class=\"pause\""), 0u);
  EXPECT_EQ(Count(hidden, "@PAUSE@"), 0u);
  // A hidden pause does not break the screen: "one" and "two" share a grid.
  EXPECT_NE(
      hidden.find("<pre>\n<span class=\"b0 f7\">one</span>\n<span class=\"b0 f7\">two</span>\n"
                  "</pre>\n</section>\n"
                  "<section class=\"screen\" aria-label=\"Screen 2\">\n<pre>\n"
                  "<span class=\"b0 f7\">three</span>\n</pre>\n"),
      std::string::npos)
      << hidden;

  std::string shown =
      Body(BulletinPage("B", "T", BulletinKind::kDisplayCodes, bulletin, kWritten, true));
  EXPECT_EQ(Count(shown, divider), 2u);
  // With pauses shown, the grid is closed in front of the divider. The divider follows </pre>
  // directly, so it is still inside the screen's section, and "two" needs a grid of its own after
  // it.
  EXPECT_NE(shown.find("<span class=\"b0 f7\">one</span>\n</pre>\n" + divider), std::string::npos);
}

// The grid has 80 columns unless a line is wider, and at 80 the tag carries no style. Width counts
// cells, not bytes: the line with three codes has 92 bytes before its line end but 80 cells. In
// the tab case 79 cells are filled, the tab moves on to the stop at 80, and z takes the 81st cell.
// In the listing a code is ordinary text, so 4 + 78 makes 82.
TEST(BulletinPage, TheGridIsAsWideAsTheWidestLine) {
  struct Case {
    std::string what;
    BulletinKind kind;
    std::string bytes;
    std::string article;  // the <article> tag
  } cases[] = {
      {"80 columns", BulletinKind::kDisplayCodes, std::string(80, 'x') + "\r\n",
       "<article class=\"bulletin\">"},
      {"short lines keep 80", BulletinKind::kDisplayCodes, "@1F@x\r\n",
       "<article class=\"bulletin\">"},
      {"codes take no columns", BulletinKind::kDisplayCodes,
       "@1F@" + std::string(40, 'x') + "@1E@" + std::string(40, 'y') + "@07@\r\n",
       "<article class=\"bulletin\">"},
      {"a wider line", BulletinKind::kDisplayCodes, std::string(84, 'x') + "\r\n",
       "<article class=\"bulletin\" style=\"--cols: 84\">"},
      {"tabs set at 8-column stops", BulletinKind::kDisplayCodes, std::string(79, 'x') + "\tz\r\n",
       "<article class=\"bulletin\" style=\"--cols: 81\">"},
      {"at most 132", BulletinKind::kDisplayCodes, std::string(500, 'x') + "\r\n",
       "<article class=\"bulletin\" style=\"--cols: 132\">"},
      {"the listing", BulletinKind::kPlainText, "a\r\n" + std::string(83, 'f') + "\r\n",
       "<article class=\"bulletin\" style=\"--cols: 83\">"},
      {"codes are text in the listing", BulletinKind::kPlainText,
       "@1F@" + std::string(78, 'f') + "\r\n", "<article class=\"bulletin\" style=\"--cols: 82\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string page = BulletinPage("B", "T", c.kind, c.bytes, kWritten, false);
    EXPECT_NE(page.find(c.article + "\n"), std::string::npos);
    EXPECT_EQ(Count(page, "<article"), 1u);
  }
}

// A form feed ends the screen, and the line it stands alone on takes no row in the next one. These
// sections have no aria-label, and colour codes stay as text. Pauses are asked for, but plain text
// gives no dividers. The last line has no line end, so </pre> follows "End" directly.
TEST(BulletinPage, TheListingIsPlainTextOneScreenPerPrintedPage) {
  std::string listing("   Board\r\n@1F@FILE.ZIP  1K ╔ tool\r\n\f\r\n  Area 2\r\n\f\r\nEnd"_cp437);
  std::string body =
      Body(BulletinPage("B", "File listing", BulletinKind::kPlainText, listing, kWritten, true));
  EXPECT_EQ(body.substr(body.find("<article")),
            "<article class=\"bulletin\">\n"
            "<section class=\"screen\">\n<pre>\n"
            "   Board\n"
            "@1F@FILE.ZIP  1K ╔ tool\n"
            "</pre>\n</section>\n"
            "<section class=\"screen\">\n<pre>\n"
            "  Area 2\n"
            "</pre>\n</section>\n"
            "<section class=\"screen\">\n<pre>\n"
            "End"
            "</pre>\n</section>\n"
            "</article>\n");
}

// A CR belongs to a line end if an LF comes right after it; otherwise it shows as ♪, its glyph in
// code page 437. So "x\r\r\n" gives x, one ♪ and a line end, and a CR ahead of Ctrl-Z is left
// without its LF. A form feed before any text opens no empty screen, but one after text does, even
// with nothing behind it.
TEST(BulletinPage, TheListingsStrayBytesAndItsLastLine) {
  struct Case {
    std::string what;
    std::string bytes;
    std::string screens;  // what the <article> holds
  } cases[] = {
      {"a form feed that ends the last line opens an empty screen", "ab\f",
       "<section class=\"screen\">\n<pre>\nab</pre>\n</section>\n"
       "<section class=\"screen\">\n<pre>\n</pre>\n</section>\n"},
      {"a CR without a LF is a glyph", "ab\r",
       "<section class=\"screen\">\n<pre>\nab\u266A</pre>\n</section>\n"},
      {"a break of its own takes no room, an empty line does", "\f\r\n\r\nx",
       "<section class=\"screen\">\n<pre>\n\nx</pre>\n</section>\n"},
      {"one CR goes with the line end", "x\r\r\n",
       "<section class=\"screen\">\n<pre>\nx\u266A\n</pre>\n</section>\n"},
      {"Ctrl-Z ends the text after a CR", "x\r\x1Ay\r\n",
       "<section class=\"screen\">\n<pre>\nx\u266A</pre>\n</section>\n"},
      {"nothing at all", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string body =
        Body(BulletinPage("B", "File listing", BulletinKind::kPlainText, c.bytes, kWritten, false));
    // The page writes a line end after <pre>, and an HTML parser drops the first one there. An
    // empty first row therefore needs a second, as in the case that expects two line ends before
    // x.
    EXPECT_EQ(body.substr(body.find("<article")),
              "<article class=\"bulletin\">\n" + c.screens + "</article>\n");
  }
}

// A bulletin given in pieces of n bytes, as a file is read.
BulletinBytes InPieces(std::string bytes, size_t n) {
  // The returned function owns the bytes and starts from the beginning at each call, so it can be
  // read once for the width and again for the page. The views it passes point into its own string.
  // n must be above zero or the loop would not move on; with empty bytes take is not called at
  // all.
  return [bytes = std::move(bytes), n](const std::function<void(std::string_view)>& take) {
    // substr shortens the last piece: 7 bytes in pieces of 3 come as 3, 3 and 1.
    for (size_t at = 0; at < bytes.size(); at += n) take(std::string_view(bytes).substr(at, n));
  };
}

PageScreens ScreensInPieces(BulletinKind kind, const std::string& bytes, size_t n) {
  PageScreens screens{kind, 0, InPieces(bytes, n)};
  // This is the first of two passes over the bytes, and columns holds 0 until it is done. The
  // width must be known before writing, because the <article> tag that carries it comes ahead of
  // the rows.
  screens.columns = ScreenColumns(kind, screens.bytes);
  return screens;
}

// A page is written as its bulletin is read, and is the same page whatever
// the pieces: a code, a CR LF, a form feed or a wide line cut anywhere.
TEST(BulletinPage, TheSamePageHoweverTheBulletinIsCut) {
  struct Case {
    std::string what;
    BulletinKind kind;
    std::string bytes;
  } cases[] = {
      {"codes and line ends", BulletinKind::kDisplayCodes,
       "@CLS@\r\n@1E@who@07@ & <b>\r\n@PAUSE@\r\n\tx\r\n@cls@\r\n@1F@last"},
      {"codes next to codes", BulletinKind::kDisplayCodes,
       "@1F@@CLS@@pause@@0@@07@@\r\r\n\r@1E@\r\n@"},
      {"lines wider than the grid and than what is held of a line", BulletinKind::kDisplayCodes,
       std::string(90, 'w') + "\r\n" + std::string(5000, 'l') + "@1E@z@PAUSE@\r\n"},
      {"Ctrl-Z ends the text", BulletinKind::kDisplayCodes,
       "a\r\nb\x1A"
       "c\r\n"},
      {"the listing's breaks and line ends", BulletinKind::kPlainText,
       "A.ZIP @1F@\r\n\f\r\n\f\fB\r\r\nC\fD\f\r\n\r\nE\r"},
      {"the listing ends at Ctrl-Z", BulletinKind::kPlainText, "x\r\x1Ay\r\n"},
      {"a wide listing", BulletinKind::kPlainText,
       std::string(100, 'f') + "\t\r\n" + std::string(200, 'g') + "\f"},
  };
  for (const Case& c : cases) {
    for (bool pauses : {false, true}) {
      // The page made in one call is the measure here; what such a page looks like is pinned by
      // the tests above.
      const std::string whole = BulletinPage("B", "T", c.kind, c.bytes, kWritten, pauses);
      // Pieces of one byte cut inside each code and each CR LF, and 2, 3 and 7 shift the cuts
      // about. 4099 is for the long line: it cuts within the run of 5000 letters, which covers
      // bytes 92 to 5091 of its bulletin, and passes the shorter bulletins whole.
      for (size_t n : {1, 2, 3, 7, 4099}) {
        SCOPED_TRACE(c.what + ", pieces of " + std::to_string(n) + (pauses ? ", pauses" : ""));
        std::string page;
        // The page arrives in as many parts as the writer cares to send, and the parts are
        // compared only once joined.
        WriteBulletinPage([&page](std::string_view text) { page += text; }, "B", "T",
                          ScreensInPieces(c.kind, c.bytes, n), kWritten, pauses);
        EXPECT_EQ(page, whole);
      }
    }
  }
}

TEST(BulletinPage, ScalesWithTheWindowAndLoadsNothing) {
  std::string page =
      BulletinPage("B", "T", BulletinKind::kDisplayCodes, "@9E@b\r\n", kWritten, false);
  // A colour's position is the digit that codes use for it, so @9E@ needs .b9 with #5555FF and .fE
  // with #FFFF55. All sixteen are required in both kinds of class, whatever the bulletin uses.
  const char* palette[] = {"#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA",
                           "#AA5500", "#AAAAAA", "#555555", "#5555FF", "#55FF55", "#55FFFF",
                           "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
  const char* hex = "0123456789ABCDEF";
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    EXPECT_NE(page.find(std::string(".f") + hex[c] + " { color: " + palette[c] + "; }"),
              std::string::npos);
    EXPECT_NE(page.find(std::string(".b") + hex[c] + " { background-color: " + palette[c] + "; }"),
              std::string::npos);
  }
  // The font follows the width of the page, from 12px (a phone then
  // scrolls the screen sideways) up to 16px, and the grid is --cols cells
  // wide; a screen never grows past the page.
  EXPECT_NE(
      page.find(
          "font-size: clamp(12px, calc((100vw - 24px) / ((var(--cols) + 1) * 0.625)), 16px);"),
      std::string::npos);
  // For 80 columns the divisor is 81 * 0.625 = 50.625, so a container 810px wide gives the full
  // 16px, and one below 607.5px is held at 12px. The vw form takes off 24px first and so reaches
  // the same sizes in a window 24px wider. A browser that does not know cqw drops this declaration
  // and is left with the vw one.
  EXPECT_NE(page.find("font-size: clamp(12px, calc(100cqw / ((var(--cols) + 1) * 0.625)), 16px);"),
            std::string::npos);
  EXPECT_NE(page.find("overflow-x: auto;"), std::string::npos);
  // The screen has room for one cell more than its columns, the same + 1 as in the font size; 1ch
  // is the width of the font's 0.
  EXPECT_NE(page.find("width: calc((var(--cols) + 1) * 1ch); max-width: 100%;"), std::string::npos);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  // The bulletin holds none of the strings counted from here on, so a hit would come from the
  // page's own markup or style. Even http as plain text fails.
  EXPECT_EQ(Count(page, "http"), 0u);
  EXPECT_EQ(Count(page, "src="), 0u);
  EXPECT_EQ(Count(page, "<link"), 0u);
  EXPECT_EQ(Count(page, "<script"), 0u);
  EXPECT_EQ(Count(page, "url("), 0u);
  EXPECT_EQ(Count(page, "@import"), 0u);
}

// Entries keep the order they are given in, although their times are not in order. The line at the
// top takes the newest time, here that of the second entry.
TEST(IndexPage, LinksEveryPageWithItsTime) {
  std::vector<IndexEntry> entries = {
      {"Who called yesterday", "whoyest.html", kWritten},
      {"Statistics, node 3", "stats-003.html", {2026, 12, 16, 4, 31, 0}},
      {"Today's birthdays", "birthdays.html", {2026, 12, 1, 23, 0, 0}},
  };
  std::string page = IndexPage("My <BBS>", entries, std::nullopt, false);
  EXPECT_NE(page.find("<title>My &lt;BBS&gt;</title>"), std::string::npos);
  EXPECT_EQ(Body(page),
            "<h1>My &lt;BBS&gt;</h1>\n"
            "<p class=\"written\">The day's bulletins, written <time "
            "datetime=\"2026-12-16T04:31:00\">2026-12-16 04:31</time></p>\n"
            "<ul class=\"bulletins\">\n"
            "<li><a href=\"whoyest.html\">Who called yesterday</a><span class=\"when\"><time "
            "datetime=\"2026-12-15T04:30:07\">2026-12-15 04:30</time></span></li>\n"
            "<li><a href=\"stats-003.html\">Statistics, node 3</a><span class=\"when\"><time "
            "datetime=\"2026-12-16T04:31:00\">2026-12-16 04:31</time></span></li>\n"
            "<li><a href=\"birthdays.html\">Today&#39;s birthdays</a><span class=\"when\"><time "
            "datetime=\"2026-12-01T23:00:00\">2026-12-01 23:00</time></span></li>\n"
            "</ul>\n");
}

TEST(IndexPage, ShowsTheBarChartWhenThereIsOne) {
  std::vector<IndexEntry> entries = {{"Bar chart", "barchart.html", kWritten}};
  // DB is the full block █ in code page 437. The space behind it also ends the hex escape, which
  // would otherwise take in a following digit or a letter from A to F.
  std::string chart = "@CLS@\r\n@1E@\xDB\xDB calls\r\n@PAUSE@\r\n";
  std::string with = Body(IndexPage("B", entries, chart, false));
  EXPECT_NE(with.find("<section class=\"chart\">\n<article class=\"bulletin\">\n"
                      "<section class=\"screen\" aria-label=\"Screen 1\">\n<pre>\n"
                      "<span class=\"b1 fE\">██ calls</span>\n</pre>\n</section>\n"
                      "</article>\n</section>\n"),
            std::string::npos)
      << with;
  // The chart is both shown and linked: being on the index does not take its own page off the
  // list.
  EXPECT_NE(with.find("<a href=\"barchart.html\">Bar chart</a>"), std::string::npos);
  EXPECT_EQ(Count(with, "class=\"pause\""), 0u);
  // The choice to show pauses reaches the chart on the index too.
  EXPECT_EQ(Count(Body(IndexPage("B", entries, chart, true)), "class=\"pause\""), 1u);

  // With no chart the section around it is left out as well, not written empty.
  std::string without = Body(IndexPage("B", entries, std::nullopt, false));
  EXPECT_EQ(Count(without, "<article"), 0u);
  EXPECT_EQ(Count(without, "class=\"chart\""), 0u);
}

TEST(IndexPage, TheSameChartHoweverItIsCut) {
  std::vector<IndexEntry> entries = {{"Bar chart", "barchart.html", kWritten}};
  const std::string chart =
      "@CLS@\r\n@1E@\xDB\xDB calls\r\n@PAUSE@\r\n" + std::string(100, '\xDB') + "\r\n";
  const std::string whole = IndexPage("B", entries, chart, true);
  // Pieces of 5 split @1E@ before its closing @, and 64 falls inside the bar, which starts at byte
  // 30.
  for (size_t n : {1, 5, 64}) {
    SCOPED_TRACE(n);
    const PageScreens screens = ScreensInPieces(BulletinKind::kDisplayCodes, chart, n);
    // 100 lies between the default of 80 and the limit of 132, so this is the bar's true length,
    // added up across the cuts.
    EXPECT_EQ(screens.columns, 100);
    std::string page;
    WriteIndexPage([&page](std::string_view text) { page += text; }, "B", entries, &screens, true);
    EXPECT_EQ(page, whole);
  }
}

// With no entries there is no newest time to show, so the sentence has no <time>, and no empty
// list is written.
TEST(IndexPage, NoBulletinsYet) {
  EXPECT_EQ(Body(IndexPage("B", {}, std::nullopt, false)),
            "<h1>B</h1>\n<p class=\"written\">No bulletins have been written yet.</p>\n");
}

// NamedBulletins as (title, page, file) triples.
std::vector<std::string> Describe(const std::vector<SiteBulletin>& bulletins) {
  std::vector<std::string> out;
  for (const SiteBulletin& b : bulletins) {
    // The marks for plain text and chart are added only where they apply, so a line that ends in
    // its path is a bulletin with display codes that is not the chart.
    out.push_back(b.title + " | " + b.pageName + " | " + b.dosName +
                  (b.kind == BulletinKind::kPlainText ? " | plain" : "") +
                  (b.barChart ? " | chart" : ""));
  }
  return out;
}

// The statistics for all nodes appear although no entry selects them, under the number 000, and
// the selected nodes follow by number.
TEST(NamedBulletins, EveryBulletinTheConfigurationNamesInIndexOrder) {
  ConfigRecord c;
  c.WhoYestPath.Set("C:\\BBS\\WHOYEST.BBS");
  c.NodeBulletinDir.Set("C:\\BBS\\BULL\\");
  c.BulletinPrefix.Set("VRNIX");
  // Entries count from zero and nodes from one, hence the - 1: node 255 is entry 254.
  c.NodesToProcess[3 - 1] = 1;
  c.NodesToProcess[1 - 1] = 7;  // any non-zero byte selects
  c.NodesToProcess[255 - 1] = 1;
  c.TopUpDnPath.Set("C:\\BBS\\TOPUPDN.BBS");
  c.TopCallsPath.Set("C:\\BBS\\TOPCALLS.BBS");
  c.BirthdayPath.Set("C:\\BBS\\BIRTHDAY.BBS");
  c.TopFilesPath.Set("C:\\BBS\\TOP15.BBS");
  c.FileListPath.Set("C:\\BBS\\FILES.LST");
  c.BarChartPath.Set("C:\\BBS\\BARCHART.BBS");
  // A statistics file is the directory, the prefix, three digits and .BBS; the directory brings
  // its own trailing backslash. Page names go by the kind of bulletin and not by the file's name:
  // TOP15.BBS becomes topfiles.html.
  EXPECT_EQ(Describe(NamedBulletins(c)),
            (std::vector<std::string>{
                "Who called yesterday | whoyest.html | C:\\BBS\\WHOYEST.BBS",
                "Statistics, all nodes | stats-all.html | C:\\BBS\\BULL\\VRNIX000.BBS",
                "Statistics, node 1 | stats-001.html | C:\\BBS\\BULL\\VRNIX001.BBS",
                "Statistics, node 3 | stats-003.html | C:\\BBS\\BULL\\VRNIX003.BBS",
                "Statistics, node 255 | stats-255.html | C:\\BBS\\BULL\\VRNIX255.BBS",
                "Top uploaders and downloaders | topupdn.html | C:\\BBS\\TOPUPDN.BBS",
                "Top callers and message writers | topcalls.html | C:\\BBS\\TOPCALLS.BBS",
                "Today's birthdays | birthdays.html | C:\\BBS\\BIRTHDAY.BBS",
                "Top fifteen files | topfiles.html | C:\\BBS\\TOP15.BBS",
                "File listing | filelist.html | C:\\BBS\\FILES.LST | plain",
                "Bar chart | barchart.html | C:\\BBS\\BARCHART.BBS | chart",
            }));
}

TEST(NamedBulletins, EmptyPathsAreLeftOutAndTheStemIsCutAsVornixCutsIt) {
  ConfigRecord c;
  // 64 + 5 characters: the stem is cut to 67 before the node number is added.
  c.NodeBulletinDir.Set("/" + std::string(62, 'd') + "/");
  c.BulletinPrefix.Set("VRNIX");
  c.NodesToProcess[2 - 1] = 1;
  // The 64 characters of the directory leave room for three of the prefix's five. The digits and
  // .BBS are added after the cut, so the two files keep different names; cutting the finished name
  // at 67 would lose the digits.
  const std::string stem = "/" + std::string(62, 'd') + "/VRN";
  EXPECT_EQ(Describe(NamedBulletins(c)),
            (std::vector<std::string>{
                "Statistics, all nodes | stats-all.html | " + stem + "000.BBS",
                "Statistics, node 2 | stats-002.html | " + stem + "002.BBS",
            }));
}

}  // namespace
}  // namespace vornix
