// build/vornix on ten days in a row (libfaketime), trimming to 3 days, with
// --history and --new-files: one document a day, a rerun replacing its day,
// the bar chart's older days drawn from the history, the new files of a day.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/day_number.h"
#include "generator/activity/bulletins/bar_chart_bulletin.h"
#include "generator/activity/scan/call_chart.h"
#include "platform/line_sink.h"
#include "tests/generator/files/file_db_builder.h"
#include "tests/support/bbs_fixture.h"
#include "tests/support/fake_clock.h"

namespace vornix {
namespace {

using nlohmann::json;
using testing::BbsFixture;
using testing::FileDbBuilder;
using testing::FileEntry;

const std::string kSeparator(40, '-');

// Day d of the test (1 to 10) is January d, 2027.
CalendarDate Day(int d) {
  return DateOfDay(DayNumber(CalendarDate{2027, 1, 1}) + d - 1);
}

std::string LogDate(const CalendarDate& d) {
  return DateText(d).substr(0, 6) + DateText(d).substr(8, 2);  // MM/DD/YY
}

class HistoryE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::FakeClockLibrary().empty()) GTEST_SKIP() << "libfaketime is needed (faketime)";
    bbs.dir.MakeDir("bulletins");
    bbs.dir.MakeDir("files");
    bbs.dir.MakeDir("hist");
    bbs.config.ScanActivityLog = 1;
    bbs.config.RunBarChart = 1;
    bbs.config.FileLister = 1;
    bbs.config.DaysToTrim = 3;
    bbs.config.NodesToProcess[0] = 1;
    bbs.config.AreasToProcess[0] = 1;
    bbs.config.AreasToProcess[1] = 1;
    bbs.config.BulletinPrefix.Set("VRNIX");
    bbs.config.BarChartPath.Set(bbs.dir / "bulletins/BARCHART.BBS");
    bbs.search.BaudOutput[0].Set("14400");
    bbs.WriteMakewild();
    NodeStats node1;
    ClearNodeStats(node1);
    bbs.dir.Write("VORNIXNT.CFG", testing::ConfigFileBytes(bbs.config, bbs.search, {node1}));
    bbs.dir.Write("bbs/FileArea.dat", testing::AreaFileBytes({"Utilities", "Games"}));
    files.Add({1, "OLDTOOL.ZIP", 20480, 3, "An old tool"});
    files.Add({2, "CHESS.ZIP", 51200, 9, "Chess"});
    WriteFiles();
  }

  void WriteFiles() {
    // The last record of the database is never a listed file.
    FileDbBuilder db = files;
    db.Add({1, "", 0, 0, "", 1});
    bbs.dir.Write("files/allfiles.dat", db.bytes());
  }

  // The calls of day d: d + 1 of them, through the day.
  void AddCallsOf(int d) {
    std::string log = bbs.dir.Exists("bbs/Activity.001") ? bbs.dir.Read("bbs/Activity.001") : "";
    for (int i = 0; i <= d; ++i) {
      const int hour = 8 + i;
      log += kSeparator + "\r\n" + (hour < 10 ? "0" : "") + std::to_string(hour) + ":15 Caller " +
             std::to_string(i) + " [1] - Town at 14400 bps on " + LogDate(Day(d)) + "\r\n";
    }
    bbs.dir.Write("bbs/Activity.001", log);
  }

  testing::ProgramResult RunOn(int d) {
    const CalendarDate date = Day(d);
    return testing::RunProgram(
        "vornix",
        {"--history", bbs.dir / "hist", "--new-files", bbs.dir / "bulletins/NEWFILES.BBS"},
        bbs.dir.path(), testing::FakeClockEnv(DateTime{date.Year, date.Month, date.Day, 6, 0, 0}));
  }

  std::vector<std::string> Documents() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(bbs.dir / "hist")) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  BbsFixture bbs;
  FileDbBuilder files;
};

TEST_F(HistoryE2eTest, TenDaysKeepTenDocumentsAndTheChartSeesEveryDay) {
  std::string newFilesOfDay2;
  for (int d = 1; d <= 10; ++d) {
    SCOPED_TRACE("day " + std::to_string(d));
    if (d > 1) AddCallsOf(d - 1);
    if (d == 2) {
      files.Add({1, "NEWTOOL.ZIP", 1536, 0, "A new tool @CLS@ for everyone"});
      files.Add({2, "TETRIS.ZIP", 10240, 0, "Falling blocks"});
      WriteFiles();
    }
    const testing::ProgramResult r = RunOn(d);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    if (d == 2) newFilesOfDay2 = bbs.dir.Read("bulletins/NEWFILES.BBS");
  }
  std::vector<std::string> want;
  for (int d = 1; d <= 10; ++d) {
    const CalendarDate date = Day(d);
    want.push_back("2027-01-" + std::string(date.Day < 10 ? "0" : "") + std::to_string(date.Day) +
                   ".json");
  }
  EXPECT_EQ(Documents(), want);
  // Each is a document of the report's schema (Debian's python3-jsonschema).
  if (access("/usr/bin/python3", X_OK) == 0 &&
      std::system("/usr/bin/python3 -c 'import jsonschema' 2>/dev/null") == 0) {
    for (const std::string& name : want) {
      SCOPED_TRACE(name);
      const std::string command =
          "/usr/bin/python3 -c 'import json,sys,jsonschema; "
          "jsonschema.validate(json.load(open(sys.argv[2])), json.load(open(sys.argv[1])), "
          "cls=jsonschema.Draft202012Validator)' " VORNIX_SOURCE_DIR
          "/docs/vornix-report.schema.json " +
          (bbs.dir / ("hist/" + name));
      EXPECT_EQ(std::system(command.c_str()), 0);
    }
  }

  // The new-files bulletin of day 2: exactly the two files added that day,
  // the newest first, the description's code made harmless.
  EXPECT_EQ(
      newFilesOfDay2,
      "@CLS@\r\n"
      "                              @0F@ New Files on 01/02/2027\r\n"
      "\r\n"
      "@0B@                       **  File Area 2-Games **\r\n"
      "@0A@File Name     Size  File Description\r\n"
      "@0A@------------- ----- -----------------------------------------------------------\r\n"
      "@0E@TETRIS.ZIP      10K Falling blocks\r\n"
      "\r\n"
      "@0B@                       **  File Area 1-Utilities **\r\n"
      "@0A@File Name     Size  File Description\r\n"
      "@0A@------------- ----- -----------------------------------------------------------\r\n"
      "@0E@NEWTOOL.ZIP      2K A new tool ?CLS@ for everyone\r\n"
      "\r\n"
      "@0A@                              2 new files, 12K\r\n"
      "\r\n"
      "@07@                                      Vornix v4.1 - BBS Bulletin Generator\r\n"
      "@PAUSE@\r\n");
  // Day 10 found nothing new.
  EXPECT_NE(bbs.dir.Read("bulletins/NEWFILES.BBS").find("No new files"), std::string::npos);

  // The chart of day 10: the logs hold whole days from 01/08 on; days 1 to 7
  // come from the history, and so do the two days before the first run that
  // its logs covered (without calls); the two before those have no data.
  activity::CallChart chart = activity::EmptyChart(DateTime{2027, 1, 10, 6, 0, 0});
  for (int d = 7; d <= 9; ++d) {
    for (int i = 0; i <= d; ++i) {
      const CalendarDate date = Day(d);
      chart.Add(PackStamp(DateTime{date.Year, date.Month, date.Day, 8 + i, 15, 0}));
    }
  }
  std::map<int64_t, int64_t> stored;
  for (int d = 1; d <= 7; ++d) stored[SerialDay(2027, 1, d)] = d + 1;
  stored[SerialDay(2026, 12, 30)] = stored[SerialDay(2026, 12, 31)] = 0;
  activity::CoverDaysBefore(chart, SerialDay(2027, 1, 8), stored);
  StringSink sink;
  activity::WriteBarChartBulletin(chart, sink);
  const std::string drawn = bbs.dir.Read("bulletins/BARCHART.BBS");
  EXPECT_EQ(drawn, sink.text());
  EXPECT_NE(drawn.find("Logs: 01/08-01/10, history: 9 days 12/30-01/07, n/a: no data"),
            std::string::npos);

  // A rerun on day 10 replaces its document: still ten, day 9's calls once.
  const std::string before = bbs.dir.Read("hist/2027-01-10.json");
  ASSERT_EQ(RunOn(10).exitCode, 0);
  EXPECT_EQ(Documents(), want);
  const json day10 = json::parse(bbs.dir.Read("hist/2027-01-10.json"));
  EXPECT_EQ(day10["run"]["date"], "2027-01-10");
  int seen = 0;
  for (const json& day : day10["history"]["calls_per_day"]) {
    if (day["date"] == "2027-01-09") {
      ++seen;
      EXPECT_EQ(day["calls"], 10);
    }
  }
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(json::parse(before)["history"]["calls_per_day"], day10["history"]["calls_per_day"]);
}

}  // namespace
}  // namespace vornix
