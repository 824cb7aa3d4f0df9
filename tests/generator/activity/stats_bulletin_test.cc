// The statistics bulletin: day counts, the since-date column, the node cells
// and the whole 24-line table byte for byte.
#include "generator/activity/bulletins/stats_bulletin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/stamp.h"
#include "platform/bulletin_writer.h"
#include "platform/file.h"
#include "platform/io_error.h"
#include "tests/support/temp_dir.h"

namespace vornix::activity {
namespace {

// The fields follow the order of the initializer: year, month, day, hour, minute, second. A stamp
// of 0 is not made here; the tests pass it directly to mean that there is no history.
PackedStamp At(int year, int month, int day, int hour, int minute, int second = 0) {
  return PackStamp({year, month, day, hour, minute, second});
}

// What the caller sees of a line: display codes such as "@1F@" take no room.
std::u32string Visible(std::string_view line) {
  // A code is exactly four characters, two hex digits between two "@". Anything else stays
  // visible, so "@CLS@" and "@PAUSE@" come through as text. The result has one code point for each
  // remaining byte, which lets the tests use its indexes as screen columns.
  std::u32string out;
  for (size_t i = 0; i < line.size(); ++i) {
    // The length test must come before the look at line[i + 3], or an "@" near the end would read
    // past the line. The casts matter as well: box characters are bytes above 127, and a negative
    // char is not a valid argument for isxdigit.
    if (line[i] == '@' && i + 3 < line.size() && line[i + 3] == '@' &&
        std::isxdigit(static_cast<unsigned char>(line[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(line[i + 2]))) {
      // Three here and one from the loop skip the whole code. Its closing "@" is thus consumed and
      // can't be taken for the start of another code.
      i += 3;
      continue;
    }
    // The cast keeps bytes above 127 from becoming negative indexes into the table.
    out += kCp437ToUnicode[static_cast<uint8_t>(line[i])];
  }
  return out;
}

// Turns screen text back into the encoding of this source file, for comparison with plain literals
// and for readable failure messages.
std::string Utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

// The node-5 fixture: ten days of history from 5 March 1992 12:00.
struct Fixture {
  // The fresh counts fill the 24Hr columns and the history counts the History columns. Avg is
  // history divided by the day count, rounded down: 25 calls in ten days give 2, and 95 downloads
  // give 9.
  SearchData search;
  NodeStats fresh;
  NodeStats history;
  PackedStamp now = At(1992, 3, 15, 12, 0);

  Fixture() {
    search.BaudBbsName.Set("Brellan BBS");
    search.BaudSysopName.Set("Sam Sysop");
    const char* baud[] = {"2400", "9600", "14400", "28800", "57600"};
    for (int i = 0; i < 5; ++i) search.BaudOutput[i].Set(baud[i]);
    const char* protocol[] = {"Zmodem", "Ymodem", "Xmodem", "Kermit", "ZedZap", "", ""};
    // The two empty names still take up a row each, with a blank label and their counts. The same
    // holds for the empty activity names, so positions in these arrays fix the rows of the table.
    for (int i = 0; i < 7; ++i) search.ProtocolOutput[i].Set(protocol[i]);
    const char* activity[] = {"Read messages",
                              "Posted messages",
                              "Downloads",
                              "Uploads",
                              "Door games",
                              "Bulletins read",
                              "Chat requests",
                              "",
                              "File searches",
                              "Comments to sysop",
                              "Pages",
                              "",
                              "",
                              "Time bank",
                              "Voting booth",
                              "Logoffs",
                              "Hung up"};
    for (int i = 0; i < 17; ++i) search.ActivityOutput[i].Set(activity[i]);

    history.SinceStamp = At(1992, 3, 5, 12, 0);
    history.LastStamp = At(1992, 3, 15, 11, 40);
    fresh.SinceStamp = history.SinceStamp;
    fresh.LastStamp = history.LastStamp;
    fresh.BaudCalls = {2, 11, 30, 0, 4};
    history.BaudCalls = {25, 103, 250, 7, 9};
    // The CPS column is taken from the history and printed as it stands, without dividing by days:
    // 230 appears beside 2400 baud.
    history.BaudCps = {230, 901, 1650, 3100, 0};
    fresh.ProtocolUses = {12, 2, 0, 1, 0, 0, 0};
    history.ProtocolUses = {120, 15, 4, 9, 0, 0, 0};
    history.ProtocolCps = {1600, 1500, 900, 450, 0, 0, 0};
    fresh.ActivityCount = {40, 3, 9, 1, 5, 0, 2, 0, 4, 1, 0, 0, 0, 0, 0, 6, 1};
    history.ActivityCount = {380, 44, 95, 12, 66, 20, 7, 0, 31, 5, 3, 0, 0, 0, 2, 400, 9};
  }

  // Renders the fixture as it is at the moment of the call, so a test changes the stats, names or
  // time first and calls this afterwards. The lines come back without line ends.
  std::vector<std::string> Lines(int number = 5, bool allNodes = false) const {
    StringSink sink;
    WriteStatsBulletin(sink, fresh, history, search, number, allNodes, now);
    return sink.lines();
  }
};

const std::vector<std::string_view> kNode5Bulletin = {
    "@CLS@"_cp437,
    "@1F@╔══════════════════════════════╦═══════════════════════════════════════════╤═╗"_cp437,
    "@1F@║@1D@  Baud  24Hr  CPS History  Avg@1F@║@1D@ 24Hr History  Avg   Activity              @1F@│@1E@ @1F@║"_cp437,
    "@1F@╟───────┬────┬────┬───────┬────╫────┬───────┬────┬───────────────────────┬─┤@1E@V@1F@║"_cp437,
    "@1F@║ @1A@ 2400@1F@ │@1E@   2@1F@│@1E@ 230@1F@│@1E@     25@1F@│@1E@   2@1F@║@1E@  40@1F@│@1E@    380@1F@│@1E@  38@1F@│ @1A@Read messages         @1F@│@1E@S@1F@│@1E@o@1F@║"_cp437,
    "@1F@║ @1A@ 9600@1F@ │@1E@  11@1F@│@1E@ 901@1F@│@1E@    103@1F@│@1E@  10@1F@║@1E@   3@1F@│@1E@     44@1F@│@1E@   4@1F@│ @1A@Posted messages       @1F@│@1E@i@1F@│@1E@r@1F@║"_cp437,
    "@1F@║ @1A@14400@1F@ │@1E@  30@1F@│@1E@1650@1F@│@1E@    250@1F@│@1E@  25@1F@║@1E@   9@1F@│@1E@     95@1F@│@1E@   9@1F@│ @1A@Downloads             @1F@│@1E@n@1F@│@1E@n@1F@║"_cp437,
    "@1F@║ @1A@28800@1F@ │@1E@   0@1F@│@1E@3100@1F@│@1E@      7@1F@│@1E@   0@1F@║@1E@   1@1F@│@1E@     12@1F@│@1E@   1@1F@│ @1A@Uploads               @1F@│@1E@c@1F@│@1E@i@1F@║"_cp437,
    "@1F@╠═══════╧════╧════╧═══════╧════╣@1E@   5@1F@│@1E@     66@1F@│@1E@   6@1F@│ @1A@Door games            @1F@│@1E@e@1F@│@1E@x@1F@║"_cp437,
    "@1F@║@1D@Protocl 24Hr  CPS History  Avg@1F@║@1E@   0@1F@│@1E@     20@1F@│@1E@   2@1F@│ @1A@Bulletins read        @1F@│@1E@ @1F@│@1E@ @1F@║"_cp437,
    "@1F@╟───────┬────┬────┬───────┬────╢@1E@   2@1F@│@1E@      7@1F@│@1E@   0@1F@│ @1A@Chat requests         @1F@│@1E@M@1F@│@1E@S@1F@║"_cp437,
    "@1F@║@1A@Zmodem @1F@│@1E@  12@1F@│@1E@1600@1F@│@1E@    120@1F@│@1E@  12@1F@║@1E@   0@1F@│@1E@      0@1F@│@1E@   0@1F@│ @1A@                      @1F@│@1E@a@1F@│@1E@t@1F@║"_cp437,
    "@1F@║@1A@Ymodem @1F@│@1E@   2@1F@│@1E@1500@1F@│@1E@     15@1F@│@1E@   1@1F@║@1E@   4@1F@│@1E@     31@1F@│@1E@   3@1F@│ @1A@File searches         @1F@│@1E@r@1F@│@1E@a@1F@║"_cp437,
    "@1F@║@1A@Xmodem @1F@│@1E@   0@1F@│@1E@ 900@1F@│@1E@      4@1F@│@1E@   0@1F@║@1E@   1@1F@│@1E@      5@1F@│@1E@   0@1F@│ @1A@Comments to sysop     @1F@│@1E@ @1F@│@1E@t@1F@║"_cp437,
    "@1F@║@1A@Kermit @1F@│@1E@   1@1F@│@1E@ 450@1F@│@1E@      9@1F@│@1E@   0@1F@║@1E@   0@1F@│@1E@      3@1F@│@1E@   0@1F@│ @1A@Pages                 @1F@│@1E@0@1F@│@1E@i@1F@║"_cp437,
    "@1F@║@1A@ZedZap @1F@│@1E@   0@1F@│@1E@   0@1F@│@1E@      0@1F@│@1E@   0@1F@║@1E@   0@1F@│@1E@      0@1F@│@1E@   0@1F@│ @1A@                      @1F@│@1E@5@1F@│@1E@s@1F@║"_cp437,
    "@1F@║@1A@       @1F@│@1E@   0@1F@│@1E@   0@1F@│@1E@      0@1F@│@1E@   0@1F@║@1E@   0@1F@│@1E@      0@1F@│@1E@   0@1F@│ @1A@                      @1F@│@1E@ @1F@│@1E@t@1F@║"_cp437,
    "@1F@║@1A@       @1F@│@1E@   0@1F@│@1E@   0@1F@│@1E@      0@1F@│@1E@   0@1F@║@1E@   0@1F@│@1E@      0@1F@│@1E@   0@1F@│ @1A@Time bank             @1F@│@1E@1@1F@│@1E@i@1F@║"_cp437,
    "@1F@╠═══════╧════╧════╧══════╤╧════╣@1E@   0@1F@│@1E@      2@1F@│@1E@   0@1F@│ @1A@Voting booth          @1F@│@1E@9@1F@│@1E@c@1F@║"_cp437,
    "@1F@║ @1E@           Brellan BBS @1F@│@1A@Node#@1F@║@1E@   6@1F@│@1E@    400@1F@│@1E@  40@1F@│ @1A@Logoffs               @1F@│@1E@9@1F@│@1E@s@1F@║"_cp437,
    "@1F@║ @1E@             Sam Sysop @1F@│@1A@  5  @1F@║@1E@   1@1F@│@1E@      9@1F@│@1E@   0@1F@│ @1A@Hung up               @1F@│@1E@2@1F@│@1E@ @1F@║"_cp437,
    "@1F@╚════════════════════════╧═════╩════╧═══════╧════╧═══════════════════════╧═╧═╝@07@"_cp437,
    "                                         Vornix v4.1 - BBS Bulletin Generator"_cp437,
    "@PAUSE@"_cp437,
};

TEST(StatsBulletinTest, NodeBulletinByteForByte) {
  Fixture f;
  std::vector<std::string> lines = f.Lines();
  // The sizes must agree before the loop, which indexes both lists with the same i.
  ASSERT_EQ(lines.size(), kNode5Bulletin.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + Utf8(Visible(lines[i])));
    EXPECT_EQ(lines[i], kNode5Bulletin[i]);
  }
}

// Checks the geometry apart from the colour codes, so a failure here points to a shifted column
// and not to a changed colour.
TEST(StatsBulletinTest, ColumnsLineUpOnTheScreen) {
  Fixture f;
  std::vector<std::string> lines = f.Lines();
  const std::u32string since = Visible(SinceText(f.history.SinceStamp));
  const std::u32string side = Visible(kSideLabel);
  // Index 0 is the clear-screen line, and indexes 22 and 23 are the program line and the pause, so
  // the framed table is 1 to 21.
  for (size_t i = 1; i <= 21; ++i) {  // lines 2 to 22
    std::u32string v = Visible(lines[i]);
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + Utf8(v));
    // This has to stop the test on failure, since the checks below index up to column 77.
    ASSERT_EQ(v.size(), 78u);
    // Column 31 divides the baud and protocol half from the activity half. Its character changes
    // with the rules that meet it, hence the list of shapes.
    EXPECT_TRUE(v[31] == U'║' || v[31] == U'╦' || v[31] == U'╫' || v[31] == U'╣' || v[31] == U'╢' ||
                v[31] == U'╩');
    if (i >= 2 && i <= 20) {
      EXPECT_EQ(v[76], side[i - 2]);  // the side label, lines 3 to 21
    }
    if (i >= 4 && i <= 20) {  // lines 5 to 21
      EXPECT_EQ(v[74], since[i - 4]);
      EXPECT_EQ(v[77], U'║');
      for (size_t column : {36u, 44u, 49u, 73u, 75u}) EXPECT_EQ(v[column], U'│');
    }
  }
  EXPECT_EQ(Visible(lines[22]).substr(41), U"Vornix v4.1 - BBS Bulletin Generator");
}

// The count is the difference in calendar days, less one when the time of day plus 10000 in packed
// form is still below the starting time, and never under 1. From 5 March 12:00 to 6 March 08:00
// one day is left; a clock set back to 1 March also gives 1, which keeps the average from dividing
// by zero or less.
TEST(StatsBulletinTest, DayCountCountsCalendarDays) {
  struct Case {
    const char* what;
    PackedStamp since, now;
    int32_t days;
  };
  // In packed time an hour counts 2048, a minute 32 and two seconds 1. So 07:07:32 is 14576, and
  // adding 10000 gives 24576, exactly 12:00: the second day counts. For the month ends, 15 January
  // to 15 March is 16 + 29 + 15 = 60 days in 1992 and 16 + 28 + 15 = 59 in 1993.
  const Case cases[] = {
      {"began today", At(1992, 3, 6, 9, 0), At(1992, 3, 6, 20, 0, 30), 1},
      {"next morning", At(1992, 3, 5, 12, 0), At(1992, 3, 6, 8, 0), 1},
      {"ten days later at the same time", At(1992, 3, 5, 12, 0), At(1992, 3, 15, 12, 0), 10},
      // 07:00 + 4:56:32 is still before 12:00: one day less.
      {"too early in the day", At(1992, 3, 5, 12, 0), At(1992, 3, 7, 7, 0), 1},
      // The rule works on packed times: 07:07:30 + 10000 is 11:59:62, still below 12:00.
      {"not quite late enough", At(1992, 3, 5, 12, 0), At(1992, 3, 7, 7, 7, 30), 1},
      {"just late enough", At(1992, 3, 5, 12, 0), At(1992, 3, 7, 7, 7, 32), 2},
      {"over the end of January", At(1992, 1, 31, 10, 0), At(1992, 2, 1, 10, 0), 1},
      {"over the end of December", At(1992, 12, 31, 10, 0), At(1993, 1, 1, 10, 0), 1},
      {"15 January to 15 March of a leap year", At(1992, 1, 15, 0, 0), At(1992, 3, 15, 0, 0), 60},
      {"15 January to 15 March of 1993", At(1993, 1, 15, 0, 0), At(1993, 3, 15, 0, 0), 59},
      {"clock set back", At(1992, 3, 5, 12, 0), At(1992, 3, 1, 12, 0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The current time goes first, the reverse of the order in the struct. Both are packed stamps,
    // so swapping them would still compile.
    EXPECT_EQ(DayCount(c.now, c.since), c.days);
  }
  // No history yet: a very large count, so every average is 0.
  EXPECT_GT(DayCount(At(1992, 3, 5, 12, 0), 0), 4000);
}

// From 09:00 to 23:00 on one day the calendar difference is 0, which is raised to 1, and dividing
// by 1 leaves the totals unchanged.
TEST(StatsBulletinTest, HistoryThatBeganTodayAveragesToItsTotal) {
  Fixture f;
  f.history.SinceStamp = At(1992, 3, 15, 9, 0);
  f.now = At(1992, 3, 15, 23, 0);
  std::vector<std::string> lines = f.Lines();
  // Baud 2400: History 25, Avg 25; first activity: History 380, Avg 380.
  EXPECT_EQ(Utf8(Visible(lines[4]).substr(0, 50)),
            "║  2400 │   2│ 230│     25│  25║  40│    380│ 380│");
}

TEST(StatsBulletinTest, SinceTextReadsDownTheColumn) {
  EXPECT_EQ(SinceText(At(1992, 3, 5, 12, 0)), "Since Mar 05 1992");
  EXPECT_EQ(SinceText(At(2026, 12, 22, 8, 0)), "Since Dec 22 2026");
  // One minute into 1980 must still print as a date: only the stamp 0 stands for no history.
  EXPECT_EQ(SinceText(At(1980, 1, 1, 0, 1)), "Since Jan 01 1980");
  EXPECT_EQ(SinceText(0), kNoHistoryText);

  Fixture f;
  f.history.SinceStamp = 0;
  std::vector<std::string> lines = f.Lines();
  std::string column;
  // Gathers column 74 from the 17 rows, top to bottom. The no-history text therefore needs 17
  // characters too, just like a since date.
  for (size_t i = 4; i <= 20; ++i) column += char(Visible(lines[i])[74]);
  EXPECT_EQ(column, kNoHistoryText);
  // With a stamp of 0 the day count exceeds 4000, so even 380 uses average to 0 while the 24Hr and
  // History values stay as they are.
  EXPECT_EQ(Utf8(Visible(lines[4]).substr(32, 17)), "  40│    380│   0");
}

// For one node the label stands above the number; for all nodes the number comes first and the
// label below. The number is centred in five places, with the odd space on the left: 42 becomes
// two spaces, the digits and one space.
TEST(StatsBulletinTest, NodeCells) {
  Fixture f;
  struct Case {
    int number;
    bool allNodes;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {5, false, "Node#", "  5  "}, {42, false, "Node#", "  42 "}, {255, false, "Node#", " 255 "},
      {12, true, "  12 ", "Nodes"}, {1, true, "  1  ", "Nodes"},   {0, true, "  0  ", "Nodes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    std::vector<std::string> lines = f.Lines(c.number, c.allNodes);
    EXPECT_EQ(Utf8(Visible(lines[19]).substr(26, 5)), c.first);
    EXPECT_EQ(Utf8(Visible(lines[20]).substr(26, 5)), c.second);
  }
}

// Values that outgrow their column are printed in full and never cut, at the price of a longer
// line. The label cell has room for five characters, so 115200 gives a line of 79 and 1152000 one
// of 80.
TEST(StatsBulletinTest, WideValuesWidenTheirLine) {
  Fixture f;
  f.search.BaudOutput[0].Set("115200");
  f.search.BaudOutput[1].Set("1152000");
  // Over the fixture's ten days this averages 1000000, seven digits in a column of four, so both
  // History and Avg overflow in the same row.
  f.history.ActivityCount[2] = 10'000'000;
  f.history.ProtocolUses[0] = 10'000'000;
  std::vector<std::string> lines = f.Lines();
  EXPECT_EQ(Utf8(Visible(lines[4]).substr(0, 10)), "║ 115200 │");
  EXPECT_EQ(Visible(lines[4]).size(), 79u);
  EXPECT_EQ(Utf8(Visible(lines[5]).substr(0, 11)), "║ 1152000 │");
  EXPECT_EQ(Visible(lines[5]).size(), 80u);
  // History of 10 million: 8 characters, and the rest moves one place right.
  EXPECT_EQ(Utf8(Visible(lines[6]).substr(32)),
            "   9│10000000│1000000│ Downloads             │n│n║");
  EXPECT_EQ(Utf8(Visible(lines[11]).substr(0, 35)), "║Zmodem │  12│1600│10000000│1000000");
  // The widening stays within its own line: the neighbouring rows keep their 78 columns.
  for (size_t i : {7u, 8u, 12u}) EXPECT_EQ(Visible(lines[i]).size(), 78u);
}

TEST(StatsBulletinTest, WritesTheFileWithLineEnds) {
  testing::TempDir dir;
  Fixture f;
  HostEnv env;
  const PackedStamp now = At(1992, 3, 15, 12, 0, 0);
  // The old file is longer than the new bulletin on purpose. If it were overwritten without being
  // shortened, its tail of x's would remain and the comparison below would fail.
  dir.Write("STATS005.BBS",
            "an older bulletin that is longer than the new one..." + std::string(5000, 'x'));
  // The writer supplies the sink and calls this back to fill it, so the same bulletin code serves
  // a file here and a list of strings in the other tests.
  auto write = [&](LineSink& out) {
    WriteStatsBulletin(out, f.fresh, f.history, f.search, 5, false, now);
  };
  WriteBulletin(env, dir / "STATS005.BBS", write);
  std::string expected;
  // The generator's lines carry no ends; the file writer adds CR LF to each, the last one
  // included.
  for (std::string_view line : kNode5Bulletin) expected += std::string(line) + "\r\n";
  EXPECT_EQ(dir.Read("STATS005.BBS"), expected);

  // A missing directory is reported as an error to the caller; it is not created along the way.
  EXPECT_THROW(WriteBulletin(env, dir / "missing/STATS005.BBS", write), IoError);
}

}  // namespace
}  // namespace vornix::activity
