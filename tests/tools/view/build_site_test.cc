// vornixview --site inside the process, on a small BBS made in code: which
// bulletins get pages, how the configuration's names are found, and that a
// failure at any step keeps every old page whole.
#include "tools/view/build_site.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "tests/support/bbs_fixture.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using testing::BbsFixture;

// Every name in a directory, sorted.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  // A directory iterator gives names in no set order, so they are sorted here before a test
  // compares them with a sorted list.
  std::sort(names.begin(), names.end());
  return names;
}

// Sets a file's modification time to a UTC date and time.
void SetWritten(const std::string& path, int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // timegm reads the fields as UTC whatever TZ says. The year counts from 1900 and the month from
  // zero, so December 2026 goes in as 126 and 11. The pair sets the access time and then the
  // modification time, both on a whole second.
  timespec times[2] = {{timegm(&t), 0}, {timegm(&t), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// SetUp gives each test a configuration that names its bulletins under one directory, but no
// bulletin is there yet. A test writes the ones it wants, calls BuildSite with Request(), and
// reads the outcome back through Page() and Entries().
class BuildSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pages show local time; these tests read it as UTC.
    const char* tz = std::getenv("TZ");
    // The value is copied, since the pointer from getenv may not outlive the setenv below. An
    // unset TZ is kept apart from an empty one, so that TearDown can restore either.
    oldTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", "UTC", 1);
    tzset();
    // The angle brackets show whether the board's name is escaped in the titles.
    bbs.bbsName = "The <Test> Board";
    bbs.dir.MakeDir("bulletins");
    ConfigRecord& c = bbs.config;
    // The slash at the end lets the file names below be appended directly.
    const std::string b = bbs.dir / "bulletins/";
    c.BulletinPrefix.Set("VRNIX");
    // Nodes are numbered from 1 and the array from 0, so this switches on elements 0 to 2.
    for (int node : {1, 2, 3}) c.NodesToProcess[node - 1] = 1;
    c.WhoYestPath.Set(b + "WHOYEST.BBS");
    c.TopUpDnPath.Set(b + "TOPUPDN.BBS");
    c.TopCallsPath.Set(b + "TOPCALLS.BBS");
    c.BirthdayPath.Set(b + "BIRTHDAY.BBS");
    c.FileListPath.Set(b + "FILES.LST");
    c.TopFilesPath.Set(b + "TOP15.BBS");
    c.BarChartPath.Set(b + "BARCHART.BBS");
    // BuildSite reads the configuration from disk, so the record is written only once its fields
    // are set. A test that changes bbs.config later has to write it again.
    bbs.WriteConfig();
    bbs.WriteMakewild();
  }
  void TearDown() override {
    if (oldTz_) {
      setenv("TZ", oldTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // The C library keeps its own copy of the zone, which has to follow the restored variable or
    // later tests in this process would still run in UTC.
    tzset();
  }

  SiteRequest Request() const {
    SiteRequest r;
    // SetUp does not make this directory, so a first run has to create both of its levels.
    r.outDir = bbs.dir / "www/bbs";
    r.configName = bbs.dir / "VORNIXNT.CFG";
    return r;
  }
  std::string Page(std::string_view name) const {
    return bbs.dir.Read("www/bbs/" + std::string(name));
  }

  BbsFixture bbs;
  // Request goes to BuildSite together with this environment, which is also where the fault test
  // injects its errors.
  testing::TestEnv env;  // the site's files go through it

 private:
  std::optional<std::string> oldTz_;
};

TEST_F(BuildSiteTest, APageForEachBulletinThatIsThereAndTheIndexLast) {
  // Written in another letter case than the configuration's; node 1 and 3
  // have no bulletin; a directory stands where the top callers would be.
  bbs.dir.Write("bulletins/whoyest.bbs", "@CLS@\r\n@1E@who\r\n");
  bbs.dir.Write("bulletins/VRNIX000.BBS", "all\r\n");
  bbs.dir.Write("bulletins/VRNIX002.BBS", "two\r\n");
  bbs.dir.MakeDir("bulletins/TOPCALLS.BBS");
  bbs.dir.Write("bulletins/BIRTHDAY.BBS", "cake\r\n");
  bbs.dir.Write("bulletins/FILES.LST", "A.ZIP @1F@\r\n");
  for (const char* name : {"whoyest.bbs", "VRNIX000.BBS", "VRNIX002.BBS", "BIRTHDAY.BBS"}) {
    SetWritten(bbs.dir / ("bulletins/" + std::string(name)), 2026, 12, 15, 4, 30);
  }
  // The listing is older than the other four bulletins, so the checks on the index can tell its
  // own time from the one in the heading line.
  SetWritten(bbs.dir / "bulletins/FILES.LST", 2026, 12, 14, 23, 5);

  SiteResult result = BuildSite(env, Request());
  // This is the order in which the pages are made, not an alphabetical one. The statistics for all
  // nodes come before those of a single node, and the index closes the list because it links to
  // the others.
  const std::vector<std::string> pages = {"whoyest.html",   "stats-all.html", "stats-002.html",
                                          "birthdays.html", "filelist.html",  "index.html"};
  EXPECT_EQ(result.pages, pages);
  std::vector<std::string> sorted = pages;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(Entries(bbs.dir / "www/bbs"), sorted);  // the directory is made, nothing else in it

  const std::string index = Page("index.html");
  EXPECT_NE(index.find("<title>The &lt;Test&gt; Board</title>"), std::string::npos);
  EXPECT_NE(index.find("<li><a href=\"whoyest.html\">Who called yesterday</a><span "
                       "class=\"when\"><time datetime=\"2026-12-15T04:30:00\">"),
            std::string::npos);
  EXPECT_NE(index.find("<li><a href=\"filelist.html\">File listing</a><span class=\"when\"><time "
                       "datetime=\"2026-12-14T23:05:00\">"),
            std::string::npos);
  EXPECT_NE(index.find("The day's bulletins, written <time datetime=\"2026-12-15T04:30:00\">"),
            std::string::npos);
  // No bar chart was written, so the index must not hold an empty section for one.
  EXPECT_EQ(index.find("class=\"chart\""), std::string::npos);
  // Two nodes without a bulletin, two names without a file and the directory named like a bulletin
  // must leave no link behind.
  for (const char* absent : {"stats-001", "stats-003", "topupdn", "topcalls", "topfiles"}) {
    EXPECT_EQ(index.find(absent), std::string::npos) << absent;
  }

  // Attribute 1E splits into background 1 and foreground E, which become the classes b1 and fE.
  EXPECT_NE(Page("whoyest.html").find("<span class=\"b1 fE\">who</span>"), std::string::npos);
  EXPECT_NE(Page("whoyest.html")
                .find("<title>Who called yesterday - The &lt;Test&gt; "
                      "Board</title>"),
            std::string::npos);
  EXPECT_NE(Page("stats-002.html").find("<h1>Statistics, node 2</h1>"), std::string::npos);
  // The file listing is plain text: @1F@ stays on the page as it was written, whereas the same
  // form in a bulletin would change the colour.
  EXPECT_NE(Page("filelist.html").find("<pre>\nA.ZIP @1F@\n</pre>"), std::string::npos);
}

TEST_F(BuildSiteTest, TheBarChartIsOnTheIndex) {
  // Each DB byte is a full block in CP437 and must come out as one UTF-8 character, so three bytes
  // give three blocks.
  bbs.dir.Write("bulletins/BARCHART.BBS", "@CLS@\r\n@1E@\xDB\xDB\xDB\r\n@PAUSE@\r\n");
  BuildSite(env, Request());
  const std::string index = Page("index.html");
  EXPECT_NE(index.find("<section class=\"chart\">\n<article class=\"bulletin\">\n"
                       "<section class=\"screen\" aria-label=\"Screen 1\">\n<pre>\n"
                       "<span class=\"b1 fE\">███</span>\n"),
            std::string::npos)
      << index;
  EXPECT_NE(index.find("<a href=\"barchart.html\">Bar chart</a>"), std::string::npos);
  EXPECT_NE(Page("barchart.html").find("<h1>Bar chart</h1>"), std::string::npos);
  // The chart ends with @PAUSE@, yet no pause may show unless the request asks for it.
  EXPECT_EQ(index.find("class=\"pause\""), std::string::npos);

  SiteRequest withPauses = Request();
  withPauses.showPauses = true;
  // The second run writes over the first run's pages in the same directory, and the option must
  // reach the index as well as the chart's own page.
  BuildSite(env, withPauses);
  EXPECT_NE(Page("index.html").find("class=\"pause\""), std::string::npos);
  EXPECT_NE(Page("barchart.html").find("class=\"pause\""), std::string::npos);
}

TEST_F(BuildSiteTest, ARunReplacesThePagesAndLeavesOtherFiles) {
  bbs.dir.Write("bulletins/BIRTHDAY.BBS", "first\r\n");
  BuildSite(env, Request());
  // A file that is not one of the site's pages stands in the output directory before the second
  // run, which must neither remove nor change it.
  bbs.dir.Write("www/bbs/robots.txt", "mine");
  bbs.dir.Write("bulletins/BIRTHDAY.BBS", "second\r\n");
  BuildSite(env, Request());
  EXPECT_NE(Page("birthdays.html").find("second"), std::string::npos);
  EXPECT_EQ(Page("birthdays.html").find("first"), std::string::npos);
  EXPECT_EQ(Page("robots.txt"), "mine");
  EXPECT_EQ(Entries(bbs.dir / "www/bbs"),
            (std::vector<std::string>{"birthdays.html", "index.html", "robots.txt"}));
}

TEST_F(BuildSiteTest, AMissingOrShortConfigurationOrSetupStopsBeforeAnyPage) {
  struct Case {
    std::string what;
    // Each case spoils one file just before the run. The lambda works on the fixture's own files,
    // so the loop has to write them anew for the next case.
    std::function<void()> damage;
    int code;
    std::string path;
  } cases[] = {
      {"no configuration", [&] { std::filesystem::remove(bbs.dir / "VORNIXNT.CFG"); },
       dos_error::kFileNotFound, bbs.dir / "VORNIXNT.CFG"},
      {"a short configuration", [&] { bbs.WriteConfig("VORNIXNT.CFG", kConfigRecordSize - 1); },
       dos_error::kDiskRead, bbs.dir / "VORNIXNT.CFG"},
      {"no makewild.dat", [&] { std::filesystem::remove(bbs.dir / "bbs/makewild.dat"); },
       dos_error::kFileNotFound, bbs.dir / "bbs/makewild.dat"},
      {"a short makewild.dat", [&] { bbs.WriteMakewild(bbs_setup::kRecordSize - 1); },
       dos_error::kDiskRead, bbs.dir / "bbs/makewild.dat"},
  };
  // With one bulletin in place there is a page to make, so a missing www directory shows that the
  // run stopped before output began.
  bbs.dir.Write("bulletins/BIRTHDAY.BBS", "cake\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are written whole again, because the case before may have removed or shortened
    // one. Otherwise its error could hide the one expected here.
    bbs.WriteConfig();
    bbs.WriteMakewild();
    c.damage();
    try {
      BuildSite(env, Request());
      // Reached only when BuildSite returns normally. An exception of another type passes the
      // handler below and fails the test by itself.
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(e.path(), c.path);
    }
    // Not even the parent of the output directory may exist, so the two setup files are read
    // before any directory is made.
    EXPECT_FALSE(bbs.dir.Exists("www"));
  }
}

TEST_F(BuildSiteTest, APageNeverReplacesABulletin) {
  // The bulletins go into the site's directory, the listing under a page's name.
  bbs.config.FileListPath.Set(bbs.dir / "www/bbs/FILELIST.HTML");
  bbs.WriteConfig();
  bbs.dir.MakeDir("www/bbs");
  bbs.dir.Write("www/bbs/FILELIST.HTML", "A.ZIP\r\n");
  bbs.dir.Write("bulletins/BIRTHDAY.BBS", "cake\r\n");
  try {
    BuildSite(env, Request());
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), dos_error::kAccessDenied);
    EXPECT_EQ(e.path(), bbs.dir / "www/bbs/FILELIST.HTML");
  }
  EXPECT_EQ(bbs.dir.Read("www/bbs/FILELIST.HTML"), "A.ZIP\r\n");
  // The birthday page comes before the listing in page order and is missing too, so the clash is
  // found before the first page is written, not when the listing's turn comes.
  EXPECT_EQ(Entries(bbs.dir / "www/bbs"), std::vector<std::string>{"FILELIST.HTML"});
}

TEST_F(BuildSiteTest, AFaultAtAnyStepKeepsEveryOldPageWhole) {
  bbs.dir.Write("bulletins/WHOYEST.BBS", "who\r\n");
  bbs.dir.Write("bulletins/VRNIX001.BBS", "one\r\n");
  bbs.dir.Write("bulletins/TOP15.BBS", "top\r\n");
  bbs.dir.Write("bulletins/BARCHART.BBS", "@1E@\xDB\r\n");
  const std::vector<std::string> pages = {"whoyest.html", "stats-001.html", "topfiles.html",
                                          "barchart.html", "index.html"};
  // The fault strikes page k's step, or the reading of its bulletin: a page
  // reads it to the end for its width, then again as it is written, each
  // time in two reads (its bytes, then its end).
  struct Step {
    const char* what;
    FileOp op;
    int nth;
    int code;
  } steps[] = {
      {"bulletin unreadable", FileOp::kRead, 1, dos_error::kDiskRead},
      {"bulletin unreadable as its page is written", FileOp::kRead, 3, dos_error::kDiskRead},
      {"temporary not created", FileOp::kCreate, 1, dos_error::kAccessDenied},
      {"disk full", FileOp::kWrite, 1, dos_error::kDiskWrite},
      {"flush fails", FileOp::kClose, 1, dos_error::kDiskWrite},
      {"rename refused", FileOp::kRename, 1, dos_error::kAccessDenied},
  };
  // The index reads the bar chart once more, as it writes it, after the
  // chart's page has read it four times: its reads take the place of a
  // page's writing pass.
  const char* bulletinOf[] = {"WHOYEST.BBS", "VRNIX001.BBS", "TOP15.BBS", "BARCHART.BBS",
                              "BARCHART.BBS"};
  for (const Step& step : steps) {
    for (size_t k = 0; k < pages.size(); ++k) {
      const bool index = pages[k] == "index.html";
      if (step.op == FileOp::kRead && index && step.nth == 1) continue;  // no width to read
      SCOPED_TRACE(std::string(step.what) + " at " + pages[k]);
      bbs.dir.MakeDir("www/bbs");
      for (const std::string& p : pages) bbs.dir.Write("www/bbs/" + p, "old " + p);
      if (step.op == FileOp::kRead) {
        env.InjectFault(step.op, index ? 4 + 1 : step.nth, step.code, bulletinOf[k]);
      } else {
        env.InjectFault(step.op, step.nth, step.code, pages[k]);
      }
      try {
        BuildSite(env, Request());
        ADD_FAILURE() << "no error";
      } catch (const IoError& e) {
        EXPECT_EQ(e.code(), step.code);
      }
      env.ClearFaults();
      // The pages before k are new, page k and those after are as they were;
      // no temporary is left.
      for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i]);
        const std::string page = Page(pages[i]);
        if (i < k) {
          EXPECT_EQ(page.substr(0, 15), "<!DOCTYPE html>");
        } else {
          EXPECT_EQ(page, "old " + pages[i]);
        }
      }
      std::vector<std::string> sorted = pages;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(Entries(bbs.dir / "www/bbs"), sorted);
    }
  }
}

// With the history: the trends page and the feed come after the bulletins'
// pages and before the index, which links them; a fault while any of them
// is written, or while a document is read, keeps them and the index as they
// were.
TEST_F(BuildSiteTest, TheHistoryAddsTheTrendsAndTheFeedBeforeTheIndex) {
  bbs.dir.Write("bulletins/WHOYEST.BBS", "who\r\n");
  bbs.dir.MakeDir("hist");
  bbs.dir.Write("hist/2027-01-02.json",
                R"({"schema_version": 1, "run": {"date": "2027-01-02", "time": "06:00:00"},
                    "bbs_name": "B", "history": {"new_files": [{"area": 1, "area_name": "A",
                    "file": "<NEW>.ZIP", "bytes": 1, "description": "d"}]}})");
  bbs.dir.Write("hist/notes.txt", "not a day");
  SiteRequest request = Request();
  request.historyDir = bbs.dir / "hist";
  const std::vector<std::string> order = {"whoyest.html", "trends.html", "new-files.xml",
                                          "index.html"};
  EXPECT_EQ(BuildSite(env, request).pages, order);
  EXPECT_NE(Page("index.html").find("<a href=\"trends.html\">Trends</a>"), std::string::npos);
  EXPECT_NE(Page("index.html").find("<a href=\"new-files.xml\">"), std::string::npos);
  EXPECT_NE(Page("new-files.xml").find("<title>&lt;NEW&gt;.ZIP in A</title>"), std::string::npos);
  // Without the history neither page is made nor linked.
  bbs.dir.MakeDir("plain");
  SiteRequest plain = Request();
  plain.outDir = bbs.dir / "plain";
  EXPECT_EQ(BuildSite(env, plain).pages, (std::vector<std::string>{"whoyest.html", "index.html"}));
  EXPECT_EQ(bbs.dir.Read("plain/index.html").find("trends.html"), std::string::npos);

  struct Step {
    FileOp op;
    std::string where;
  };
  const std::vector<Step> steps = {
      {FileOp::kRead, "2027-01-02.json"}, {FileOp::kCreate, "trends.html"},
      {FileOp::kWrite, "trends.html"},    {FileOp::kRename, "new-files.xml"},
      {FileOp::kClose, "new-files.xml"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.where + " " + std::to_string(int(step.op)));
    for (const char* p : {"trends.html", "new-files.xml", "index.html"}) {
      bbs.dir.Write("www/bbs/" + std::string(p), "old " + std::string(p));
    }
    env.InjectFault(step.op, 1, dos_error::kDiskWrite, step.where);
    EXPECT_THROW(BuildSite(env, request), IoError);
    EXPECT_FALSE(env.FaultsPending());
    env.ClearFaults();
    EXPECT_EQ(Page("index.html"), "old index.html");
    EXPECT_EQ(Page("new-files.xml"), "old new-files.xml");
    if (step.where != "new-files.xml") {
      EXPECT_EQ(Page("trends.html"), "old trends.html");
    }
  }
}

}  // namespace
}  // namespace vornix
