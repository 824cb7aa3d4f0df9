// The board's history on the site: what the day documents add up to, the
// trends page's charts and tables (days without data as such), and the Atom
// feed of new files, checked by Debian's feed parser where it is installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/view/board_history.h"
#include "tools/view/new_files_feed.h"
#include "tools/view/trends_page.h"

namespace vornix {
namespace {

std::string Day(const std::string& date, const std::string& history, const std::string& more = "") {
  return R"({"schema_version": 1, "run": {"date": ")" + date +
         R"(", "time": "06:00:00"}, "bbs_name": "B")" + more + R"(, "history": )" + history + "}";
}

std::string Calls(const std::string& date, int calls, int hour) {
  std::string hours;
  for (int h = 0; h < 24; ++h)
    hours += std::string(h ? "," : "") + (h == hour ? std::to_string(calls) : "0");
  return R"({"date": ")" + date + R"(", "calls": )" + std::to_string(calls) + R"(, "hours": [)" +
         hours + "]}";
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(BoardHistoryTest, EachDayFromTheNewestDocumentThatCoveredIt) {
  const BoardHistory h = ReadBoardHistory({
      {{2027, 1, 1},
       Day("2027-01-01", R"({"calls_per_day": [)" + Calls("2027-01-01", 2, 5) + "]}",
           R"(, "file_listing": {"files": 1, "bytes": 1, "areas": 1, "downloads": 100})")},
      // The next run saw the whole of day 1, and the first part of day 2.
      {{2027, 1, 2},
       Day("2027-01-02",
           R"({"calls_per_day": [)" + Calls("2027-01-01", 7, 9) + "," + Calls("2027-01-02", 1, 3) +
               R"(], "new_files": [{"area": 2, "area_name": "Games", "file": "X.ZIP", "bytes": 5,
                  "description": "X"}]})",
           R"(, "file_listing": {"files": 2, "bytes": 1, "areas": 1, "downloads": 130},
              "who_called": [{"when": "2027-01-01T10:00", "new_user": true},
                             {"when": "2027-01-01T11:00", "new_user": false},
                             {"when": "2026-12-31T23:50", "new_user": true}])")},
      {{2027, 1, 3}, "not a document"},
      {{2027, 1, 4},
       Day("2027-01-04", R"({"new_files": []})",
           // The listing's total fell (files went): no download figure.
           R"(, "file_listing": {"files": 1, "bytes": 1, "areas": 1, "downloads": 90})")},
  });
  const int d1 = DayNumber({2027, 1, 1});
  ASSERT_TRUE(h.lastDay);
  EXPECT_EQ(*h.lastDay, (CalendarDate{2027, 1, 4}));
  EXPECT_EQ(h.callsPerDay, (std::map<int, int64_t>{{d1, 7}, {d1 + 1, 1}}));
  EXPECT_EQ(h.hoursPerDay.at(d1)[9], 7);
  EXPECT_EQ(h.hoursPerDay.at(d1)[5], 0);
  EXPECT_EQ(h.newUsersPerDay, (std::map<int, int64_t>{{d1 - 1, 1}, {d1, 1}}));
  EXPECT_EQ(h.downloadsPerDay, (std::map<int, int64_t>{{d1 + 1, 30}}));
  EXPECT_EQ(h.uploadsPerDay, (std::map<int, int64_t>{{d1 + 1, 1}, {d1 + 3, 0}}));
  ASSERT_EQ(h.newFiles.size(), 1u);
  EXPECT_EQ(h.newFiles[0].areaName, "Games");
  EXPECT_EQ(h.newFiles[0].day, (CalendarDate{2027, 1, 2}));
}

TEST(TrendsPageTest, ChartsWithTheirTablesAndDaysWithoutData) {
  BoardHistory h;
  h.lastDay = CalendarDate{2027, 3, 31};
  const int last = DayNumber(*h.lastDay);
  h.callsPerDay = {{last, 4}, {last - 2, 6}};
  h.hoursPerDay = {{last, {}}};
  h.hoursPerDay[last][13] = 4;
  const std::string page = TrendsPage("A <Board> & Co", h);
  EXPECT_EQ(Count(page, "<svg"), 6u);
  EXPECT_EQ(Count(page, "<table class=\"figures\">"), 6u);
  EXPECT_NE(page.find("<title>Trends - A &lt;Board&gt; &amp; Co</title>"), std::string::npos);
  // The days of the last 90 and their figures; day -1 is not a day of zero.
  EXPECT_NE(page.find("<tr><th scope=\"row\">2027-03-31</th><td>4</td></tr>"), std::string::npos);
  EXPECT_NE(page.find("<tr><th scope=\"row\">2027-03-30</th><td>no data</td></tr>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr><th scope=\"row\">2027-01-01</th><td>no data</td></tr>"),
            std::string::npos);  // the first of the 90 days
  EXPECT_EQ(page.find("<tr><th scope=\"row\">2026-12-31</th>"), std::string::npos);
  // Months add up their days with data; hours sum the last 30 days.
  EXPECT_NE(page.find("<tr><th scope=\"row\">2027-03</th><td>10</td></tr>"), std::string::npos);
  EXPECT_NE(page.find("<tr><th scope=\"row\">2025-04</th><td>no data</td></tr>"),
            std::string::npos);  // the first of the 24 months
  EXPECT_NE(page.find("<tr><th scope=\"row\">13:00</th><td>4</td></tr>"), std::string::npos);
  EXPECT_EQ(Count(page, "<tr><th scope=\"row\">2027-03</th><td>no data</td></tr>"),
            3u);  // new users, uploads and downloads
  // Nothing runs and nothing is fetched.
  for (const char* banned : {"<script", "http", "src=", "url(", "@import", "<link"}) {
    EXPECT_EQ(Count(page, banned), 0u) << banned;
  }
  // Without any day: a page that says so.
  EXPECT_NE(TrendsPage("B", BoardHistory{}).find("The history holds no day yet."),
            std::string::npos);
}

BoardHistory WithFiles() {
  BoardHistory h;
  h.lastDay = CalendarDate{2027, 2, 10};
  h.newFiles = {
      {{2027, 1, 10}, 1, "Old", "OLD.ZIP", 1, "too old for the feed"},
      {{2027, 1, 12}, 1, "Utils", "FIRST.ZIP", 10, "the 30th day back"},
      {{2027, 2, 10}, 3, "Games & <Fun>", "A&B.ZIP", 2048, "\"Quotes\" <b>and</b> @CLS@ codes"},
  };
  return h;
}

TEST(NewFilesFeedTest, TheLast30DaysNewestFirstAndEscaped) {
  const std::string feed = NewFilesFeed("My <BBS>", WithFiles());
  EXPECT_EQ(feed.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed "
                       "xmlns=\"http://www.w3.org/2005/Atom\">",
                       0),
            0u);
  EXPECT_EQ(Count(feed, "<entry>"), 2u);
  EXPECT_EQ(feed.find("OLD.ZIP"), std::string::npos);
  EXPECT_LT(feed.find("A&amp;B.ZIP"), feed.find("FIRST.ZIP"));
  EXPECT_NE(feed.find("<title>A&amp;B.ZIP in Games &amp; &lt;Fun&gt;</title>"), std::string::npos);
  EXPECT_NE(
      feed.find("<summary type=\"text\">A&amp;B.ZIP, 2048 bytes, area 3 Games &amp; "
                "&lt;Fun&gt;: &quot;Quotes&quot; &lt;b&gt;and&lt;/b&gt; @CLS@ codes</summary>"),
      std::string::npos);
  EXPECT_NE(feed.find("<updated>2027-02-10T00:00:00Z</updated>"), std::string::npos);
  EXPECT_NE(feed.find("<id>urn:vornix:My%20%3CBBS%3E:new-file:2027-02-10:3:A%26B.ZIP:2048</id>"),
            std::string::npos);
  EXPECT_EQ(Count(feed, "<b>"), 0u);
}

// Debian's python3-feedparser reads it as Atom 1.0 without complaint, with
// the entries' texts as they were.
TEST(NewFilesFeedTest, AnAtomParserReadsIt) {
  if (access("/usr/bin/python3", X_OK) != 0 ||
      std::system("/usr/bin/python3 -c 'import feedparser' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3-feedparser is needed";
  }
  testing::TempDir dir;
  dir.Write("new-files.xml", NewFilesFeed("My <BBS>", WithFiles()));
  dir.Write("check.py", R"(import sys, feedparser
f = feedparser.parse(sys.argv[1])
assert not f.bozo, f.bozo_exception
assert f.version == 'atom10', f.version
assert f.feed.title == 'New files - My <BBS>', f.feed.title
assert [e.title for e in f.entries] == ['A&B.ZIP in Games & <Fun>', 'FIRST.ZIP in Utils'], f.entries
assert f.entries[0].summary == 'A&B.ZIP, 2048 bytes, area 3 Games & <Fun>: "Quotes" <b>and</b> @CLS@ codes', f.entries[0].summary
assert f.entries[0].updated == '2027-02-10T00:00:00Z'
assert len({e.id for e in f.entries}) == 2
)");
  const std::string command =
      "/usr/bin/python3 " + (dir / "check.py") + " " + (dir / "new-files.xml");
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace vornix
