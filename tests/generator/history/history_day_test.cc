// The pure side of the history: day names, which files are new and in what
// order, reading documents back (also broken ones), the new-files bulletin.
#include "generator/history/history_day.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/cp437.h"
#include "generator/history/new_files_bulletin.h"
#include "platform/line_sink.h"

namespace vornix::history {
namespace {

ListedFile File(uint32_t record, int area, std::string name, int64_t bytes,
                std::string description = "") {
  return ListedFile{record, area, "Area", std::move(name), bytes, std::move(description)};
}

TEST(HistoryDayTest, DayNamesReadBackOnlyForRealDays) {
  EXPECT_EQ(DayFileName(CalendarDate{2027, 1, 3}), "2027-01-03.json");
  struct Case {
    const char* name;
    std::optional<CalendarDate> day;
  };
  const Case cases[] = {
      {"2027-01-03.json", CalendarDate{2027, 1, 3}},
      {"2028-02-29.json", CalendarDate{2028, 2, 29}},
      {"2027-02-29.json", std::nullopt},  // no such day
      {"2027-13-01.json", std::nullopt},
      {"2027-01-00.json", std::nullopt},
      {"1979-12-31.json", std::nullopt},       // before any stamp
      {".2027-01-03.json.new", std::nullopt},  // the writer's temporary
      {"2027-01-03.json~", std::nullopt},
      {"2027-1-3.json", std::nullopt},
      {"2027-01-03.JSON", std::nullopt},
      {"notes.txt", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DayOfName(c.name), c.day);
  }
}

TEST(HistoryDayTest, NewFilesAreThoseNotListedTheDayBeforeNewestFirst) {
  const std::vector<ListedFile> yesterday = {File(1, 1, "A.ZIP", 10), File(2, 2, "B.ZIP", 20),
                                             File(3, 3, "C.ZIP", 30)};
  FileKeys previous;
  for (const ListedFile& f : yesterday) previous.insert(KeyOf(f));
  const std::vector<ListedFile> today = {
      File(1, 1, "A.ZIP", 10),  // unchanged
      File(2, 2, "B.ZIP", 21),  // grew: new
      File(3, 4, "C.ZIP", 30),  // moved to another area: new
      File(7, 1, "D.ZIP", 5),   // added
      File(9, 2, "E.ZIP", 5),   // added last: its area comes first
      File(8, 1, "F.ZIP", 5),   // added
  };
  std::vector<std::string> names;
  for (const ListedFile& f : FindNewFiles(today, previous)) names.push_back(f.FileName);
  EXPECT_EQ(names, (std::vector<std::string>{"E.ZIP", "B.ZIP", "F.ZIP", "D.ZIP", "C.ZIP"}));
  EXPECT_TRUE(FindNewFiles(yesterday, previous).empty());
}

TEST(HistoryDayTest, ADocumentReadsBackWhatWasKept) {
  report::RunReport r;
  r.RunTime = DateTime{2027, 1, 3, 6, 0, 0};
  r.BbsName = "Board";
  DayFacts facts;
  DayCalls day;
  day.Date = CalendarDate{2027, 1, 2};
  day.Calls = 3;
  day.PerHour[10] = 3;
  facts.CallsPerDay = std::vector<DayCalls>{day};
  // Code page 437 names come back in UTF-8, as the keys are kept.
  facts.Listed = std::vector<ListedFile>{File(1, 1, "CAF\x82.ZIP", 10)};
  facts.NewFiles = std::vector<ListedFile>{};
  const std::string doc = HistoryDayJson(r, facts);
  const auto keys = ListedFilesOf(doc);
  ASSERT_TRUE(keys);
  EXPECT_EQ(*keys, (FileKeys{{1, "CAF\xC3\xA9.ZIP", 10}}));
  EXPECT_TRUE(keys->contains(KeyOf(facts.Listed->front())));
  const auto calls = CallsPerDayOf(doc);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls.begin()->first, DayNumber(day.Date));
  EXPECT_EQ(calls.begin()->second.Calls, 3);
  EXPECT_EQ(calls.begin()->second.PerHour, day.PerHour);
  // The report's own fields stay as --json writes them.
  const auto parsed = nlohmann::json::parse(doc);
  EXPECT_EQ(parsed["schema_version"], report::kReportSchemaVersion);
  EXPECT_EQ(parsed["bbs_name"], "Board");

  // A document of the run without a listing holds none; so does one that
  // is cut anywhere or is not JSON at all.
  EXPECT_FALSE(ListedFilesOf(HistoryDayJson(r, DayFacts{})));
  for (size_t size = doc.size() - 2; size > 0; --size) {
    ASSERT_FALSE(ListedFilesOf(doc.substr(0, size))) << size;
    ASSERT_TRUE(CallsPerDayOf(doc.substr(0, size)).empty()) << size;
  }
  EXPECT_FALSE(ListedFilesOf("[1, 2]"));
  EXPECT_FALSE(ListedFilesOf(R"({"history": {"listed_files": 7}})"));
  EXPECT_EQ(*ListedFilesOf(R"({"history": {"listed_files": [{"area": "x"}, 3]}})"), FileKeys{});
}

TEST(NewFilesBulletinTest, NoNewFiles) {
  StringSink sink;
  WriteNewFilesBulletin({}, "01/03/2027", sink);
  EXPECT_EQ(sink.text(),
            "@CLS@\r\n"
            "                              @0F@ New Files on 01/03/2027\r\n"
            "\r\n"
            "@0E@                              No new files\r\n"
            "\r\n"
            "@07@                                      Vornix v4.1 - BBS Bulletin Generator\r\n"
            "@PAUSE@\r\n");
}

TEST(NewFilesBulletinTest, NamesAndDescriptionsNeverActAsCodes) {
  StringSink sink;
  ListedFile f = File(1, 5, "@CLS@.ZIP", 1024, "\x1b[2J wipes @PAUSE@ and @1F@");
  f.AreaName = "@0C@Red";
  WriteNewFilesBulletin({f}, "01/03/2027", sink);
  const std::vector<std::string> lines = sink.lines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[3], "@0B@                       **  File Area 5-?0C@Red **");
  EXPECT_EQ(lines[6], "@0E@?CLS@.ZIP        1K  [2J wipes ?PAUSE@ and ?1F@");
  EXPECT_EQ(lines[8], "@0A@                              1 new file, 1K");
}

}  // namespace
}  // namespace vornix::history
