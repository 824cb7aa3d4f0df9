// Any bytes at all make a bulletin: every renderer copes, the HTML holds no
// markup but its own and the terminal gets no escape sequence but its own.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "tools/view/ansi_renderer.h"
#include "tools/view/html_page.h"
#include "tools/view/site_page.h"
#include "tools/view/text_renderer.h"

namespace vornix {
namespace {

// Bytes that matter to the parser and the escaping, and a few others.
constexpr char kAlphabet[] = "@@@@CLSPAUE01fF9\r\n\n<>&\"'\x1b[;m\x00\xC9\xCD\xBB\xFF\x7F\t x";

TEST(AnyBytes, EveryRendererCopes) {
  std::mt19937 random(20261222);
  const std::regex ownTags("</?(span|pre|section|article|h2|div)( [^<>]*)?>");
  const std::regex ownSequences("\x1b\\[[0-9;]*[mHJK]");
  for (int round = 0; round < 500; ++round) {
    std::string bytes;
    size_t length = random() % 120;
    for (size_t i = 0; i < length; ++i) bytes += kAlphabet[random() % (sizeof kAlphabet - 1)];
    SCOPED_TRACE(::testing::PrintToString(bytes));

    BulletinAsText(bytes);

    HtmlPage page;
    page.AddBulletin("B", bytes);
    std::string html = page.Finish("T");
    std::string body = html.substr(html.find("<h1>T</h1>") + 10);
    body = body.substr(0, body.find("</body>"));
    std::string rest = std::regex_replace(body, ownTags, "");
    EXPECT_EQ(rest.find('<'), std::string::npos) << rest;
    EXPECT_EQ(rest.find('>'), std::string::npos) << rest;

    std::string shown;
    AnsiRenderer r([&](std::string_view s) { shown += s; },
                   [](std::string_view) { return PauseAnswer::kGoOn; });
    PlayBulletin(bytes, r);
    r.Finish();
    std::string plain = std::regex_replace(shown, ownSequences, "");
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    // The terminal is left in its own colours, on a fresh line.
    size_t lastColour = shown.rfind("\x1b[0;");
    if (lastColour != std::string::npos) {
      EXPECT_NE(shown.find("\x1b[0m", lastColour), std::string::npos);
    }
    if (!shown.empty()) {
      EXPECT_EQ(shown.back(), '\n');
    }
  }
}

TEST(AnyBytes, EverySitePageHoldsOnlyItsOwnMarkup) {
  // The site's pages add form feeds (the listing's page breaks) and Ctrl-Z.
  constexpr char kSiteAlphabet[] = "@@@@CLSPAUE01fF9\r\n\n\f\x1A<>&\"'\x00\xC9\xDB\t x";
  std::mt19937 random(20261225);
  const std::regex ownTags("</?(span|pre|section|article|div|nav|h1|p|time|ul|li|a)( [^<>]*)?>");
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    size_t length = random() % 200;
    for (size_t i = 0; i < length; ++i) {
      bytes += kSiteAlphabet[random() % (sizeof kSiteAlphabet - 1)];
    }
    SCOPED_TRACE(::testing::PrintToString(bytes));
    const bool pauses = round % 2 == 1;
    std::vector<std::string> pages = {
        BulletinPage(bytes, "T", BulletinKind::kDisplayCodes, bytes, {}, pauses),
        BulletinPage("S", bytes, BulletinKind::kPlainText, bytes, {}, pauses),
        IndexPage(bytes, {{bytes, "p.html", {}}}, bytes, pauses),
    };
    for (const std::string& page : pages) {
      std::string body = page.substr(page.find("<body>\n") + 7);
      body = body.substr(0, body.find("</body>"));
      std::string rest = std::regex_replace(body, ownTags, "");
      EXPECT_EQ(rest.find('<'), std::string::npos) << rest;
      EXPECT_EQ(rest.find('>'), std::string::npos) << rest;
      // Every <pre> and every screen is closed.
      auto count = [&](std::string_view what) {
        size_t n = 0;
        for (size_t at = body.find(what); at != std::string::npos; at = body.find(what, at + 1)) {
          ++n;
        }
        return n;
      };
      EXPECT_EQ(count("<pre>"), count("</pre>"));
      EXPECT_EQ(count("<section"), count("</section>"));
    }
  }
}

}  // namespace
}  // namespace vornix
