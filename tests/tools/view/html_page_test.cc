// The HTML page: escaping, screens and pauses, palette.
#include "tools/view/html_page.h"

#include <gtest/gtest.h>

#include <string>

#include "common/cp437.h"

namespace vornix {
namespace {

// Overlapping matches count too, since the search resumes one character after each hit: "aa" is
// found twice in "aaa".
size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The page body between <body> and </body>.
std::string Body(const std::string& page) {
  // The 7 skips the six characters of the opening tag and the line feed after it, so the result
  // starts at the page's heading.
  size_t from = page.find("<body>\n") + 7, to = page.find("</body>");
  return page.substr(from, to - from);
}

// Both kinds of quote are escaped, so the result also fits inside an attribute value; the box
// character passes through as UTF-8.
TEST(AppendHtmlEscaped, EscapesMarkupCharacters) {
  std::string out;
  AppendHtmlEscaped(out, "<script>alert(\"x\" & 'y')</script> ╔");
  EXPECT_EQ(out, "&lt;script&gt;alert(&quot;x&quot; &amp; &#39;y&#39;)&lt;/script&gt; ╔");
}

TEST(HtmlPage, CallerTextCannotInjectMarkup) {
  // A user name and a "from" text as callers could type them.
  std::string bulletin(
      " @1F@│@1E@  * 08:15 <script>alert(1)</script>"
      " Tom & \"Jerry\" <img src=x onerror=alert(2)>@1F@│@07@\r\n"_cp437);
  HtmlPage page;
  page.AddBulletin("<b>WHO&YEST.BBS", bulletin);
  std::string html = page.Finish("<title>&");
  // The needles leave off the closing bracket so that a tag with attributes is caught as well.
  EXPECT_EQ(Count(html, "<script"), 0u);
  EXPECT_EQ(Count(html, "<img"), 0u);
  EXPECT_EQ(Count(html, "<b>"), 0u);
  // The absence checks would also pass if the text were dropped, so its escaped form has to be
  // there. It can be sought as one string because the whole stretch has colour 1E and no span tag
  // cuts it.
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt; Tom &amp; &quot;Jerry&quot; "
                      "&lt;img src=x onerror=alert(2)&gt;"),
            std::string::npos);
  EXPECT_NE(html.find("<h2>&lt;b&gt;WHO&amp;YEST.BBS</h2>"), std::string::npos);
  EXPECT_NE(html.find("<title>&lt;title&gt;&amp;</title>"), std::string::npos);
}

// The page written as the bytes arrive is the page made whole, byte for
// byte, whatever the pieces the bulletins come in.
TEST(HtmlPageStream, WritesThePageOfHtmlPage) {
  // The second bulletin's first line is longer than the largest piece, 4096 bytes, so it arrives
  // split at every size, and its last line has no line end.
  const std::string bulletins[] = {
      "@CLS@\r\n@0F@Title\r\n@PAUSE@\r\n@CLS@\r\n\r\nsecond <&>\r\n@PAUSE@\r\n",
      std::string(6000, '=') + "@1E@x\r\nlast",
  };
  HtmlPage whole;
  for (const std::string& b : bulletins) whole.AddBulletin("B&.BBS", b);
  for (size_t piece : {size_t(1), size_t(5), size_t(4096)}) {
    SCOPED_TRACE(piece);
    std::string streamed;
    size_t writes = 0;
    // The callback refers to streamed and writes, which are declared before the page and so
    // outlive it.
    HtmlPageStream page(
        [&](std::string_view bytes) {
          streamed += bytes;
          ++writes;
        },
        "t");
    for (const std::string& b : bulletins) {
      page.BeginBulletin("B&.BBS");
      for (size_t at = 0; at < b.size(); at += piece)
        page.Feed(std::string_view(b).substr(at, piece));
      page.EndBulletin();
    }
    page.Finish();
    // The same whole page is finished once per piece size, so Finish must give the same result
    // each time it is called.
    EXPECT_EQ(streamed, whole.Finish("t"));
    EXPECT_GT(writes, 2u);  // written as it goes, not at the end
  }
}

// The leading clear adds no empty screen before Screen 1, and the closing pause starts no Screen
// 3. Colour carries over line ends: the space before the box is still 0F from the title line, and
// the 07 set after the box opens no span of its own but colours "second".
TEST(HtmlPage, ScreensPausesAndColours) {
  std::string bulletin(
      "@CLS@\r\n"
      "@0F@Title\r\n"
      " @1F@╒═╕@07@\r\n"_cp437);
  bulletin += "@PAUSE@\r\n@CLS@\r\n\r\nsecond\r\n@PAUSE@\r\n";
  HtmlPage page;
  page.AddBulletin("X.BBS", bulletin);
  EXPECT_EQ(Body(page.Finish("t")),
            "<h1>t</h1>\n"
            "<article class=\"bulletin\">\n<h2>X.BBS</h2>\n"
            "<section class=\"screen\" aria-label=\"Screen 1\">\n"
            "<pre>\n"
            "<span class=\"b0 fF\">Title</span>\n"
            "<span class=\"b0 fF\"> </span><span class=\"b1 fF\">╒═╕</span>\n"
            "</pre>\n"
            "<div class=\"pause\" role=\"separator\">@PAUSE@ &#x2500; the BBS waits for a "
            "key</div>\n"
            "</section>\n"
            "<section class=\"screen\" aria-label=\"Screen 2\">\n"
            "<pre>\n"
            "\n"
            "<span class=\"b0 f7\">second</span>\n"
            "</pre>\n"
            "<div class=\"pause\" role=\"separator\">@PAUSE@ &#x2500; the BBS waits for a "
            "key</div>\n"
            "</section>\n"
            "</article>\n");
}

TEST(HtmlPage, SelfContainedWithTheExactPalette) {
  HtmlPage page;
  page.AddBulletin("A.BBS", "a\r\n");
  page.AddBulletin("B.BBS", "@9E@b\r\n");
  std::string html = page.Finish("Bulletins");
  const char* palette[] = {"#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA",
                           "#AA5500", "#AAAAAA", "#555555", "#5555FF", "#55FF55", "#55FFFF",
                           "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
  const char* hex = "0123456789ABCDEF";
  // An attribute's high digit picks the background and its low digit the text, so 9E becomes b9
  // fE. Backgrounds need all 16 colours, the bright ones included.
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    EXPECT_NE(html.find(std::string(".f") + hex[c] + " { color: " + palette[c] + "; }"),
              std::string::npos);
    EXPECT_NE(html.find(std::string(".b") + hex[c] + " { background-color: " + palette[c] + "; }"),
              std::string::npos);
  }
  EXPECT_EQ(Count(html, "<article"), 2u);
  EXPECT_NE(html.find("<span class=\"b9 fE\">b</span>"), std::string::npos);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("min-width: 80ch"), std::string::npos);
  EXPECT_NE(html.find("\"DejaVu Sans Mono\""), std::string::npos);
  // Nothing is loaded from elsewhere.
  EXPECT_EQ(Count(html, "http"), 0u);
  EXPECT_EQ(Count(html, "src="), 0u);
  EXPECT_EQ(Count(html, "<link"), 0u);
}

}  // namespace
}  // namespace vornix
