// The user module end to end on a temporary BBS directory: the scan's
// pass-over rules, the bulletins it writes (and leaves alone), its progress.
#include "generator/users/build_user_bulletins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/text.h"
#include "platform/io_error.h"
#include "tests/generator/users/user_file.h"
#include "tests/support/screen_observer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_env.h"

namespace vornix::users {
namespace {

using testing::BirthDateOf;
using testing::TempDir;
using testing::TestUser;
using testing::UserFileBytes;
using testing::UserRecordBytes;

// Only the month and day have to match the run's date for a birthday; the year 1985 is arbitrary.
const uint16_t kToday = BirthDateOf(1985, 12, 22);

// Builds expected bulletin text: each line gets a CR LF, the last one too, so blocks made this way
// can be joined with + and compared byte for byte.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// Gives the same line times over, each with its CR LF; zero times gives an empty string. The line
// itself must therefore come without a line end.
std::string Repeat(std::string_view line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// The parts of the upload/download table that do not depend on the users. Head, ten rows and foot
// joined in that order make up the whole file, so a change to the bulletin's layout has to be
// repeated here.
const std::string kUpDnHead = Lines({
    "@CLS@",
    " @1F@╒═════════════════════════╤══════════╤═════════════════════════╤══════════╕@07@"_cp437,
    " @1F@│     Top 10 Uploaders    │Uls   Meg │    Top 10 Downloaders   │Dls   Meg │@07@"_cp437,
    " @1F@╞═════════════════════════╪══════════╪═════════════════════════╪══════════╡@07@"_cp437,
});
const std::string kUpDnFoot = Lines({
    " @1F@└─────────────────────────┴──────────┴─────────────────────────┴──────────┘@07@"_cp437,
    "                                      Vornix v4.1 - BBS Bulletin Generator",
    "@PAUSE@",
});
const std::string kCallersHead = Lines({
    "@CLS@",
    "@1F@╒══════════════════════════════════════╤══════════════════════════════════════╕"_cp437,
    "@1F@│@1E@ Top 10 Callers           Times Called@1F@│@1E@ Top 10 Message Writers    Number Msgs@1F@│"_cp437,
    "@1F@╞══════════════════════════════════════╪══════════════════════════════════════╡"_cp437,
});
const std::string kCallersFoot = Lines({
    "@1F@╘══════════════════════════════════════╧══════════════════════════════════════╛@07@"_cp437,
    "                                      Vornix v4.1 - BBS Bulletin Generator",
    "@PAUSE@",
});
// A row for a place nobody took: a blank name and zero counts in both halves. It carries no CR LF
// because Repeat adds one. The file count takes at least 4 places and the megabytes 6; a
// five-digit count makes its row one place wider.
const std::string kEmptyUpDnRow(
    " @1F@│@1A@                         @1F@│@1E@   0@1E@   0.0@1F@│@1A@                         @1F@│@1E@   0@1E@   0.0@1F@│@07@"_cp437);

using testing::InfoLines;

// Each test gets a fresh fixture, and with it its own directory and screen. Several runs inside
// one test share them, so a bulletin from an earlier run stays in the directory until a later run
// writes it again.
class UserBulletinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_.SetObserver(&info_);
    // Columns 14 to 62 and rows 10 to 11, that is 49 columns by 2 rows; Progress reads the same
    // area and has to move with it.
    screen_.SetWindow(14, 10, 62, 11);  // the status screen's progress window
    // Set before Clear, so that the blank cells take this attribute; the progress test checks it
    // on the window's first cell.
    screen_.SetAttribute(0x70);
    screen_.Clear();
  }

  void WriteUsers(const std::string& bytes) { dir_.Write("allusers.dat", bytes); }

  // Runs the module on dir_ with the given switches. extraDwords must equal the count the user
  // file was built with, or the records after the first are read from the wrong offset. An IoError
  // from the module passes through to the test.
  void Run(uint16_t extraDwords = 0, std::array<std::string, 10> exclude = {}, bool topUpDn = true,
           bool topCallers = true) {
    UsersJob job = Job(dir_);
    job.ExtraDwords = extraDwords;
    job.UserFile = dir_ / "ALLUSERS.DAT";  // found in any letter case
    job.ExcludeNames = exclude;
    job.TopUpDn = topUpDn;
    job.TopCallers = topCallers;
    BuildUserBulletins(run_.context, job, screen_);
  }

  // Both tables on, the bulletins and allusers.dat in dir.
  static UsersJob Job(const TempDir& dir) {
    // The directory is a parameter, so a test can also run the module on a second, untouched
    // directory. Tests change single fields of the result before they run it.
    UsersJob job;
    job.UserFile = dir / "allusers.dat";
    job.TopUpDnPath = dir / "TOPUPDN.BBS";
    job.TopCallsPath = dir / "TOPCALL.BBS";
    job.BirthdayPath = dir / "BIRTHDAY.BBS";
    job.TopUpDn = job.TopCallers = true;
    return job;
  }

  std::string Progress(int line) const { return screen_.Text(14, 9 + line, 49); }

  // The run's date: 22 December 2026 unless a test moves it.
  void Today(const DateTime& now) { run_.context.Now = now; }

  TempDir dir_;
  testing::TestRun run_;
  Screen screen_;
  InfoLines info_;
};

// One user for each rule of the scan, with all three bulletins compared in full. TestUser's
// numbers are calls, messages, uploads, downloads, kilobytes up and kilobytes down, then the birth
// date.
TEST_F(UserBulletinsTest, SmallUserFileByteForByte) {
  std::vector<TestUser> users = {
      {"ALICE SMITH", 120, 45, 12, 30, 5120, 20480, kToday},
      {"BOB JONES", 300, 0, 0, 31, 0, 1000},
      {"CAROL WHITE", 7, 200, 40000, 2, 70000, 100},
      {"sysop", 999, 999, 999, 999, 9, 9, kToday},  // lower-case first letter
      {"SYSOP", 999, 999, 999, 999, 9, 9, kToday},  // excluded
      {"", 999, 999, 999, 999, 9, 9, kToday},       // no name
      {"DAVE", 0, 0, 0, 0, 0, 0, kToday},           // a birthday, but no counts
  };
  std::string bytes = UserFileBytes(users, 2);
  // A short last record is passed over, whatever it holds.
  bytes += UserRecordBytes({"ZED", 999, 999, 999, 999, 9, 9, kToday}).substr(0, 869);
  WriteUsers(bytes);
  // The 2 matches the two extra dwords per record in the file above. ALICE SMITH stands after an
  // empty entry, where the exclusion list ends, so she is still counted.
  Run(2, {"SYSOP", "", "ALICE SMITH"});

  // The halves are ranked separately and by number of files, not by size: BOB JONES with 31
  // downloads and 1.0 Meg stands above ALICE SMITH with 30 and 20.0. Meg is kilobytes divided by
  // 1024, to one decimal: 70000 / 1024 = 68.36, shown as 68.4. BOB JONES has no uploads, so the
  // third uploader's place stays empty.
  EXPECT_EQ(
      dir_.Read("TOPUPDN.BBS"),
      kUpDnHead +
          Lines({
              " @1F@│@1A@CAROL WHITE              @1F@│@1E@40000@1E@  68.4@1F@│@1A@BOB JONES                @1F@│@1E@  31@1E@   1.0@1F@│@07@"_cp437,
              " @1F@│@1A@ALICE SMITH              @1F@│@1E@  12@1E@   5.0@1F@│@1A@ALICE SMITH              @1F@│@1E@  30@1E@  20.0@1F@│@07@"_cp437,
              " @1F@│@1A@                         @1F@│@1E@   0@1E@   0.0@1F@│@1A@CAROL WHITE              @1F@│@1E@   2@1E@   0.1@1F@│@07@"_cp437,
          }) +
          Repeat(kEmptyUpDnRow, 7) + kUpDnFoot);

  // A count of zero earns no place: BOB JONES leads the callers with 300 but wrote no messages, so
  // the third writer's row is blank. Unused rows keep their number.
  EXPECT_EQ(
      dir_.Read("TOPCALL.BBS"),
      kCallersHead +
          Lines({
              "@1F@│  1. @1A@BOB JONES                    300 @1F@│  1. @1A@CAROL WHITE                  200 @1F@│"_cp437,
              "@1F@│  2. @1A@ALICE SMITH                  120 @1F@│  2. @1A@ALICE SMITH                   45 @1F@│"_cp437,
              "@1F@│  3. @1A@CAROL WHITE                    7 @1F@│  3. @1A@                               0 @1F@│"_cp437,
              "@1F@│  4. @1A@                               0 @1F@│  4. @1A@                               0 @1F@│"_cp437,
              "@1F@│  5. @1A@                               0 @1F@│  5. @1A@                               0 @1F@│"_cp437,
              "@1F@│  6. @1A@                               0 @1F@│  6. @1A@                               0 @1F@│"_cp437,
              "@1F@│  7. @1A@                               0 @1F@│  7. @1A@                               0 @1F@│"_cp437,
              "@1F@│  8. @1A@                               0 @1F@│  8. @1A@                               0 @1F@│"_cp437,
              "@1F@│  9. @1A@                               0 @1F@│  9. @1A@                               0 @1F@│"_cp437,
              "@1F@│ 10. @1A@                               0 @1F@│ 10. @1A@                               0 @1F@│"_cp437,
          }) +
          kCallersFoot);

  // Birthdays are listed in file order and need no counts, which is why DAVE appears here and in
  // neither table. The excluded, unnamed and lower-case users share the date but are passed over
  // before it matters.
  EXPECT_EQ(dir_.Read("BIRTHDAY.BBS"),
            Lines({
                "@CLS@@07@",
                "                    @1F@╒═════════════════════════════════════╕@07@"_cp437,
                "                    @1F@│@1E@     Happy Birthday on 12/22 for     @1F@│@07@"_cp437,
                "                    @1F@╞═════════════════════════════════════╡@07@"_cp437,
                "                    @1F@│  1. @1A@ALICE SMITH                     @1F@│@07@"_cp437,
                "                    @1F@│  2. @1A@DAVE                            @1F@│@07@"_cp437,
                "                    @1F@╘═════════════════════════════════════╛@07@"_cp437,
                "                      Vornix v4.1 - BBS Bulletin Generator",
                "@PAUSE@",
            }));
}

// With nobody counted both tables are still written, with ten empty rows each. The birthday file
// is touched only on a day with birthdays, so the old one keeps its text.
TEST_F(UserBulletinsTest, EmptyUserFileWritesEmptyRowsAndKeepsTheBirthdayFile) {
  WriteUsers("");
  dir_.Write("BIRTHDAY.BBS", "yesterday's birthdays");
  Run();
  EXPECT_EQ(dir_.Read("TOPUPDN.BBS"), kUpDnHead + Repeat(kEmptyUpDnRow, 10) + kUpDnFoot);
  std::string callers = dir_.Read("TOPCALL.BBS");
  EXPECT_NE(
      callers.find(
          "@1F@│  1. @1A@                               0 @1F@│  1. @1A@                               0 @1F@│\r\n"_cp437),
      std::string::npos);
  // One row is 79 visible columns, five colour codes of 4 bytes and CR LF: 79 + 20 + 2 = 101
  // bytes, or 1010 for ten rows. Each box character counts as one byte because the text is CP437.
  EXPECT_EQ(callers.size(), kCallersHead.size() + kCallersFoot.size() + 10 * (79 + 4 * 5 + 2));
  EXPECT_EQ(dir_.Read("BIRTHDAY.BBS"), "yesterday's birthdays");
}

// A switched-off table's file is left as it was, neither emptied nor removed; the old text in
// TOPUPDN.BBS shows it.
TEST_F(UserBulletinsTest, WritesOnlyTheSwitchedOnBulletins) {
  WriteUsers(UserFileBytes({{"ALICE", 1, 1, 1, 1, 0, 0, kToday}}));
  dir_.Write("TOPUPDN.BBS", "old");
  Run(0, {}, /*topUpDn=*/false, /*topCallers=*/true);
  EXPECT_EQ(dir_.Read("TOPUPDN.BBS"), "old");
  EXPECT_TRUE(dir_.Exists("TOPCALL.BBS"));
  EXPECT_TRUE(dir_.Exists("BIRTHDAY.BBS"));

  // With both tables off the scan still writes the birthdays.
  TempDir other;
  other.Write("allusers.dat", UserFileBytes({{"ALICE", 1, 1, 1, 1, 0, 0, kToday}}));
  UsersJob job = Job(other);
  job.TopUpDn = job.TopCallers = false;
  BuildUserBulletins(run_.context, job, screen_);
  EXPECT_FALSE(other.Exists("TOPUPDN.BBS"));
  EXPECT_FALSE(other.Exists("TOPCALL.BBS"));
  EXPECT_TRUE(other.Exists("BIRTHDAY.BBS"));
}

// Which users the scan counts: each case lists the users whose names must
// appear in the bulletins and those that must not.
TEST_F(UserBulletinsTest, PassOverRules) {
  struct Case {
    const char* what;
    std::array<std::string, 10> exclude;
    std::vector<std::string> names;
    std::vector<std::string> counted;
  } cases[] = {
      {"first exclusion entry empty excludes nobody",
       {"", "BOB", "CAROL"},
       {"BOB", "CAROL"},
       {"BOB", "CAROL"}},
      {"entries after an empty one are not consulted",
       {"BOB", "", "CAROL"},
       {"BOB", "CAROL"},
       {"CAROL"}},
      {"exclusion is case-sensitive and whole-name",
       {"Bob", "CAROL WHITE"},
       {"BOB", "CAROL"},
       {"BOB", "CAROL"}},
      {"a lower-case first letter is passed over, other first bytes are not",
       {},
       {"bOB", "zED", "Bob", "\x82LAN", "1st USER", "[X]"},
       {"Bob", "\x82LAN", "1st USER", "[X]"}},
  };
  // The cases share one directory. Each has at least one counted user born today, so all three
  // bulletins are written anew and no name from the case before is left to be found.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TestUser> users;
    // A count of 1 everywhere puts each counted user into all four rankings; with at most four
    // such users, none is lost for want of a place.
    for (const std::string& name : c.names) users.push_back({name, 1, 1, 1, 1, 0, 0, kToday});
    WriteUsers(UserFileBytes(users));
    Run(0, c.exclude);
    std::string all = dir_.Read("TOPUPDN.BBS") + dir_.Read("TOPCALL.BBS");
    std::string birthdays = dir_.Read("BIRTHDAY.BBS");
    for (const std::string& name : c.names) {
      SCOPED_TRACE(name);
      bool counted = std::find(c.counted.begin(), c.counted.end(), name) != c.counted.end();
      // The colour code in front and the padding behind make this match a whole name, not part of
      // a longer one. The birthday bulletin's name column is wider than 25, so the padded cell is
      // found there too.
      std::string cell = "@1A@" + PadRight(name, 25);
      EXPECT_EQ(all.find(cell) != std::string::npos, counted);
      EXPECT_EQ(birthdays.find(cell) != std::string::npos, counted);
    }
  }
}

// Each record may be followed by a tail of extra 4-byte values. If the scan skipped too few or too
// many, the names and counts after ALICE would come from the wrong bytes and the bulletin would
// differ from the one without tails.
TEST_F(UserBulletinsTest, TailDwordsAreSkipped) {
  std::vector<TestUser> users = {{"ALICE", 5, 0, 0, 0}, {"BOB", 9, 0, 0, 0}, {"CAROL", 7, 0, 0, 0}};
  WriteUsers(UserFileBytes(users));
  Run(0);
  std::string plain = dir_.Read("TOPCALL.BBS");
  EXPECT_NE(plain.find("1. @1A@BOB "), std::string::npos);

  for (uint16_t extra : {1, 3, 300}) {
    SCOPED_TRACE(extra);
    WriteUsers(UserFileBytes(users, extra));
    Run(extra);
    EXPECT_EQ(dir_.Read("TOPCALL.BBS"), plain);
  }
  // The tail of the last record may be missing altogether.
  std::string bytes = UserFileBytes(users, 3);
  // Three dwords are 12 bytes, so this cuts off exactly CAROL's tail. Her record itself is
  // complete and must still count.
  WriteUsers(bytes.substr(0, bytes.size() - 12));
  Run(3);
  EXPECT_EQ(dir_.Read("TOPCALL.BBS"), plain);
}

// USER 1 to USER 9 have 11 to 19 uploads and take nine places, which leaves the tenth to be fought
// over by the users after them.
TEST_F(UserBulletinsTest, TiesAndLargeCountsAcrossTheWholeScan) {
  std::vector<TestUser> users;
  for (int i = 1; i <= 9; ++i)
    users.push_back({"USER " + std::to_string(i), 0, 0, uint16_t(10 + i)});
  users.push_back({"FIRST FIVE", 0, 0, 5});
  users.push_back({"LATER FIVE", 0, 0, 5});  // ties for the last place: the earlier user stays
  users.push_back({"BIG", 0, 0, 32768});     // unsigned: above all the others
  WriteUsers(UserFileBytes(users));
  Run();
  std::string text = dir_.Read("TOPUPDN.BBS");
  EXPECT_EQ(text.find("LATER FIVE"), std::string::npos);
  EXPECT_EQ(text.find("FIRST FIVE"), std::string::npos);  // pushed out by BIG
  size_t big = text.find("@1A@BIG ");
  size_t top = text.find("@1A@USER 9 ");
  ASSERT_NE(big, std::string::npos);
  EXPECT_LT(big, top);
  // Read as a signed 16-bit number, 32768 would be negative and BIG would come last or not at all.
  EXPECT_NE(text.find("@1F@│@1E@32768@1E@   0.0@1F@│"_cp437), std::string::npos);

  // Without BIG the tenth place is free for FIRST FIVE again, which shows that BIG pushed it out
  // and not the tie with LATER FIVE.
  users.pop_back();
  WriteUsers(UserFileBytes(users));
  Run();
  text = dir_.Read("TOPUPDN.BBS");
  EXPECT_NE(text.find("@1A@FIRST FIVE"), std::string::npos);
  EXPECT_EQ(text.find("LATER FIVE"), std::string::npos);
}

// Eighteen birthdays, one more than the list holds, alternate with users born a day earlier. The
// number shown is the place in the list, not in the file: BORN 17 is the 33rd record. The space
// after each name searched for keeps BORN 1 from matching BORN 10.
TEST_F(UserBulletinsTest, BirthdaysKeepTheFirstSeventeenInFileOrder) {
  std::vector<TestUser> users;
  for (int i = 1; i <= 18; ++i) {
    users.push_back({"BORN " + std::to_string(i), 1, 0, 0, 0, 0, 0, BirthDateOf(1950 + i, 12, 22)});
    users.push_back(
        {"NOT TODAY " + std::to_string(i), 1, 0, 0, 0, 0, 0, BirthDateOf(1950, 12, 21)});
  }
  WriteUsers(UserFileBytes(users));
  Run();
  std::string text = dir_.Read("BIRTHDAY.BBS");
  EXPECT_NE(text.find("@1F@│  1. @1A@BORN 1 "_cp437), std::string::npos);
  EXPECT_NE(text.find("@1F@│ 17. @1A@BORN 17 "_cp437), std::string::npos);
  EXPECT_EQ(text.find("BORN 18"), std::string::npos);
  EXPECT_EQ(text.find("NOT TODAY"), std::string::npos);
}

// A birthday bulletin nobody asked for (Birthday Today off, no name) is not
// written on a day with birthdays; the birthdays are still found.
TEST_F(UserBulletinsTest, TheBirthdayBulletinNotAskedForIsNotWritten) {
  WriteUsers(UserFileBytes({{"BORN TODAY", 1, 0, 0, 0, 0, 0, kToday}}));
  UsersJob job = Job(dir_);
  job.BirthdayPath = "";
  // This switch holds back the file alone: the scan still counts the birthday in its result, and
  // the tables are written as usual.
  job.Birthdays = false;
  const UsersResult result = BuildUserBulletins(run_.context, job, screen_);
  EXPECT_EQ(result.Birthdays.Count, 1);
  EXPECT_FALSE(dir_.Exists("BIRTHDAY.BBS"));
  EXPECT_TRUE(dir_.Exists("TOPUPDN.BBS"));
}

// In 2027 a birthday on 29 February is moved neither to the 28th nor to 1 March. One check after
// both runs is enough, since either of them would have left a file behind.
TEST_F(UserBulletinsTest, LeapDayBirthdaysOnlyInLeapYears) {
  WriteUsers(UserFileBytes({{"LEAP", 1, 0, 0, 0, 0, 0, BirthDateOf(1960, 2, 29)}}));
  Today(DateTime{2027, 2, 28, 8, 0, 0});
  Run();
  Today(DateTime{2027, 3, 1, 8, 0, 0});
  Run();
  EXPECT_FALSE(dir_.Exists("BIRTHDAY.BBS"));
  Today(DateTime{2028, 2, 29, 8, 0, 0});
  Run();
  EXPECT_NE(dir_.Read("BIRTHDAY.BBS").find("Happy Birthday on  2/29 for"), std::string::npos);
}

// No user file is written here. The module has to open it before it creates a bulletin, so that a
// failed run does not replace the bulletins of the day before.
TEST_F(UserBulletinsTest, MissingUserFileStopsBeforeAnyBulletin) {
  try {
    Run();
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), dos_error::kFileNotFound);
  }
  EXPECT_FALSE(dir_.Exists("TOPUPDN.BBS"));
  EXPECT_FALSE(dir_.Exists("TOPCALL.BBS"));
}

// TOPUPDN.BBS is written before TOPCALL.BBS, and the first failure ends the run, so the second
// table is not created either.
TEST_F(UserBulletinsTest, BulletinThatCannotBeCreatedStopsTheRun) {
  WriteUsers(UserFileBytes({{"ALICE", 1, 1, 1, 1}}));
  UsersJob job = Job(dir_);
  job.TopUpDnPath = dir_ / "no/such/dir/TOPUPDN.BBS";
  EXPECT_THROW(BuildUserBulletins(run_.context, job, screen_), IoError);
  EXPECT_FALSE(dir_.Exists("TOPCALL.BBS"));
}

TEST_F(UserBulletinsTest, ProgressShowsTheDateThenTheNames) {
  WriteUsers(UserFileBytes({{"sysop"}}));
  Today(DateTime{2026, 3, 5, 8, 0, 0});
  Run();
  // Day and month are padded to two places and the year follows directly: 5 March 2026 is " 5", "
  // 3" and "2026". The only user is passed over, so no name overwrites the date.
  EXPECT_EQ(Progress(1), PadRight(" 5 32026", 49));
  EXPECT_EQ(Progress(2), std::string(49, ' '));

  std::vector<TestUser> users;
  for (int i = 1; i <= 150; ++i) users.push_back({"CALLER NUMBER " + std::to_string(i)});
  users.push_back({"zed"});  // not counted, so not shown
  WriteUsers(UserFileBytes(users));
  screen_.Clear();
  Run();
  // The start of a name written from column 1 is still visible in front of the last counted name,
  // which begins in column 10: "CALLER NU" is nine characters, then comes "CALLER NUMBER 150".
  EXPECT_EQ(Progress(1), PadRight("CALLER NUCALLER NUMBER 150", 49));
  EXPECT_EQ(Progress(2), std::string(49, ' '));
  EXPECT_EQ(screen_.At(14, 10).attr, 0x70);
  // Rows 9 and 12 lie just above and below the window; blank rows there show that the progress
  // text did not leave it.
  EXPECT_EQ(screen_.RowText(9), std::string(80, ' '));
  EXPECT_EQ(screen_.RowText(12), std::string(80, ' '));
  // Plain mode prints none of it.
  EXPECT_TRUE(info_.lines.empty());
}

}  // namespace
}  // namespace vornix::users
