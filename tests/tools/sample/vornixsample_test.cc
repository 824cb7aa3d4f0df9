// vornixsample end to end: the files of a sample BBS, their record sizes and
// fields, the logs against the header rules, determinism and refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "common/bbs_records.h"
#include "common/bytes.h"
#include "common/config_record.h"
#include "common/node_stats.h"
#include "common/search_data.h"
#include "common/text.h"
#include "platform/file.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/sample/log_check.h"

namespace vornix {
namespace {

using testing::ProgramResult;
using testing::RunProgram;
using testing::TempDir;

// There is no bounds check: the offset must lie within bytes, and the pointer is good only while
// that string lives unchanged.
const uint8_t* At(const std::string& bytes, size_t offset) {
  return reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
}

// Keys are relative to root, so trees made under different directories can be compared.
// Directories get an entry of their own, so even an empty one that appears or vanishes makes two
// trees differ.
std::map<std::string, std::string> ReadTree(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    std::string rel = std::filesystem::relative(e.path(), root).string();
    files[rel] = e.is_regular_file() ? ReadWholeFile(e.path().string()) : "<dir>";
  }
  return files;
}

// The expectations below are tied to these sizes. The log names are built as "Activity.00" plus
// the node number, which holds for one-digit nodes only, and the lower bounds on names, areas and
// downloads need enough users and files to be met.
constexpr int kNodes = 3;
constexpr int kUsers = 150;
constexpr int kFiles = 90;
constexpr int kAreas = 25;
constexpr int kDays = 4;
constexpr int kCalls = 120;

// The clock is given with --now, so the output does not depend on when the test runs; the seed is
// the one thing callers vary besides the directory.
std::vector<std::string> SampleArgs(const std::string& dir, const std::string& seed = "11") {
  return {dir,
          "--nodes",
          std::to_string(kNodes),
          "--users",
          std::to_string(kUsers),
          "--files",
          std::to_string(kFiles),
          "--areas",
          std::to_string(kAreas),
          "--days",
          std::to_string(kDays),
          "--calls-per-node",
          std::to_string(kCalls),
          "--seed",
          seed,
          "--now",
          "2026-03-01 08:30"};
}

// The sample is made once and shared by all tests of the suite, which only read it; a test that
// changed a file would disturb those after it.
class SampleBbsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    // The "bbs" directory does not exist yet, so the program has to make it itself.
    ProgramResult r = RunProgram("vornixsample", SampleArgs(dir_->path() + "/bbs"), dir_->path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
  static void TearDownTestSuite() { delete dir_; }
  static std::string Read(const std::string& name) { return dir_->Read("bbs/" + name); }
  static std::string BbsDir() { return dir_->path() + "/bbs/"; }
  static TempDir* dir_;
};
TempDir* SampleBbsTest::dir_ = nullptr;

TEST_F(SampleBbsTest, FilesHaveTheirRecordSizes) {
  // The main record takes 2497 bytes and the search data the next 1200, which gives 3697; then
  // comes one 220-byte record per node, so three nodes make 4357.
  EXPECT_EQ(Read("VORNIXNT.CFG").size(), 3697u + 220u * kNodes);
  EXPECT_EQ(Read("makewild.dat").size(), 807u);
  // Each user is 870 bytes and two extra dwords, 878 in all, so 150 users take 131700 bytes. The
  // setup record must state the same count of extra dwords, which another test checks.
  EXPECT_EQ(Read("allusers.dat").size(), kUsers * (870u + 4u * 2u));
  // One record more than there are files, because record 0 is a header: 91 records of 297 bytes.
  EXPECT_EQ(Read("allfiles.dat").size(), (kFiles + 1) * 297u);
  EXPECT_EQ(Read("FileArea.dat").size(), kAreas * 303u);
  for (int n = 1; n <= kNodes; ++n)
    EXPECT_TRUE(dir_->Exists("bbs/Activity.00" + std::to_string(n)));
  // Nodes end at 3, so a log for a fourth would mean the node count was not kept to.
  EXPECT_FALSE(dir_->Exists("bbs/Activity.004"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_->path() + "/bbs/bulletins"));
}

TEST_F(SampleBbsTest, ConfigurationPointsAtTheBbsWithEverythingSwitchedOn) {
  std::string file = Read("VORNIXNT.CFG");
  ConfigRecord c = ConfigRecord::Decode(testing::Bytes(file));
  EXPECT_EQ(c.Version, 1034);
  for (uint8_t flag :
       {c.FileLister, c.TopFiles, c.TopUpDn, c.TopCallers, c.ScanActivityLog, c.CombinedLog,
        c.WhoCalledYesterday, c.DirectVideo, c.RunBarChart, c.BirthdayToday, c.BackupLogs}) {
    EXPECT_EQ(flag, 1);
  }
  EXPECT_EQ(c.DaysToTrim, 7);
  // Nodes and areas are numbered from 1 but stored from index 0. The loop goes through every slot,
  // so a switch left on beyond the sample's last node is caught too.
  for (int n = 1; n <= 255; ++n) EXPECT_EQ(c.NodesToProcess[n - 1], n <= kNodes ? 1 : 0) << n;
  for (int a = 1; a <= 999; ++a) EXPECT_EQ(c.AreasToProcess[a - 1], a <= kAreas ? 1 : 0) << a;
  EXPECT_EQ(c.ExcludeNames[0].str(), "SYSOP");
  EXPECT_EQ(c.ExcludeNames[1].str(), "GUEST");
  EXPECT_TRUE(c.ExcludeNames[2].empty());
  EXPECT_EQ(c.BbsDir.str(), BbsDir());
  EXPECT_EQ(c.NodeBulletinDir.str(), BbsDir() + "bulletins/");
  EXPECT_EQ(c.BulletinPrefix.str(), "VRNIX");
  for (const PathText* path : {&c.FileListPath, &c.TopUpDnPath, &c.TopCallsPath, &c.WhoYestPath,
                               &c.TopFilesPath, &c.BarChartPath, &c.BirthdayPath}) {
    // rfind with position 0 can match only at the start, so this asks whether the path begins with
    // the bulletin directory.
    EXPECT_EQ(path->str().rfind(BbsDir() + "bulletins/", 0), 0u) << path->str();
    // A path longer than the directory has a file name after it and is not just the directory
    // itself.
    EXPECT_GT(path->size(), c.NodeBulletinDir.size());
    EXPECT_LE(path->Length, 67);
  }

  // The slice runs on to the end of the file, so the node records follow the 1200 bytes of search
  // data in it.
  SearchData s = SearchData::Decode(testing::Bytes(file.substr(2497)));  // after the main record
  EXPECT_EQ(s.BaudBbsName.str(), "Vornix Sample BBS");
  EXPECT_FALSE(s.BaudSysopName.empty());
  const char* bauds[] = {"2400", "9600", "14400", "28800", "33600"};
  for (int i = 0; i < kBaudEntries; ++i) EXPECT_EQ(s.BaudOutput[i].str(), bauds[i]);
  EXPECT_EQ(s.ProtocolSearch[0].str(), "Zmodem");
  for (int i = 0; i < kProtocolEntries; ++i) {
    EXPECT_FALSE(s.ProtocolSearch[i].empty());
    EXPECT_FALSE(s.ProtocolOutput[i].empty());
  }
  EXPECT_EQ(s.ActivitySearch[0].str(), "Read Messages");
  for (int i = 0; i < kActivityEntries; ++i) {
    EXPECT_FALSE(s.ActivitySearch[i].empty());
    EXPECT_FALSE(s.ActivityOutput[i].empty());
  }
  // Nothing has been counted yet in a new sample, so the records of all three nodes must be zero
  // to the last byte.
  EXPECT_EQ(file.substr(3697), std::string(220u * kNodes, '\0'));
}

TEST_F(SampleBbsTest, SetupRecordNamesTheDataDirectories) {
  std::string r = Read("makewild.dat");
  // Offsets of the setup record: BbsName 64, SysopFirstName 6, SysopLastName
  // 22, FileDataDir 95, UserDataDir 163, UserExtraDwords 803.
  EXPECT_EQ(ReadText(At(r, 64), 30), "Vornix Sample BBS");
  EXPECT_FALSE(ReadText(At(r, 6), 15).empty());
  EXPECT_FALSE(ReadText(At(r, 22), 15).empty());
  EXPECT_EQ(ReadText(At(r, 95), 67), BbsDir());
  EXPECT_EQ(ReadText(At(r, 163), 67), BbsDir());
  // Readers need this count to step through allusers.dat: 870 + 2 * 4 gives its record length of
  // 878.
  EXPECT_EQ(GetU16(At(r, 803)), 2);
}

TEST_F(SampleBbsTest, UsersIncludeExcludedLowerCaseAndBirthdaysToday) {
  std::string users = Read("allusers.dat");
  const size_t size = 870 + 8;
  std::set<std::string> names;
  int birthdaysToday = 0, countedBirthdays = 0, withUploads = 0;
  for (size_t i = 0; i < kUsers; ++i) {
    const uint8_t* p = At(users, i * size);
    // UserName 4, BirthDate 810, Uploads 818, TimesCalled 822.
    std::string name = ReadText(p + 4, 25);
    names.insert(name);
    int y, m, d;
    // The birth date is stored as days since 1 January 1900, so 0 is that day itself and 31 is 1
    // February 1900.
    DateOfSerialDay(SerialDay(1900, 1, 1) + GetU16(p + 810), y, m, d);
    EXPECT_TRUE(y >= 1940 && y <= 2013) << name << " born " << y;
    // Today is the date given by --now in SampleArgs, 1 March; the two must be changed together.
    bool today = m == 3 && d == 1;
    birthdaysToday += today;
    // A birthday counts only for a name that starts with a capital letter and is not one of the
    // two excluded in the configuration; the blank name and the lower-case user drop out here.
    bool counted =
        !name.empty() && name != "SYSOP" && name != "GUEST" && name[0] >= 'A' && name[0] <= 'Z';
    countedBirthdays += today && counted;
    withUploads += GetU16(p + 818) > 0;
    EXPECT_GT(GetU16(p + 822), 0) << name;
    // Both extra dwords hold the user's number from 1, so a reader that used a wrong record length
    // would soon see values out of step.
    EXPECT_EQ(GetU32(p + 870), i + 1);  // the tail dwords
    EXPECT_EQ(GetU32(p + 874), i + 1);
  }
  EXPECT_TRUE(names.count("SYSOP") && names.count("GUEST") && names.count(""));
  // The set holds each name once, so this counts different lower-case names, of which there must
  // be exactly one.
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) { return !n.empty() && islower(n[0]); }),
            1);
  // 150 * 9 / 10 is 135, so at least 136 different names are needed; a few repeats are allowed.
  EXPECT_GT(names.size(), kUsers * 9 / 10);  // mostly different people
  EXPECT_GE(countedBirthdays, 1);
  // Strictly greater, so at least one user with a birthday today must be among those left out of
  // the count.
  EXPECT_GT(birthdaysToday, countedBirthdays);  // the excluded sysop and the lower-case user
  EXPECT_GT(withUploads, 10);
}

TEST_F(SampleBbsTest, FileDatabaseHasAHeaderTaggedRecordsAndAreasInRange) {
  std::string db = Read("allfiles.dat");
  // This is the same field that tags a file record, so record 0 looks tagged to whoever reads it
  // like the others.
  EXPECT_NE(GetI32(At(db, 0)), 0);  // record 0 is no file
  int tagged = 0, downloaded = 0;
  std::set<int> areas;
  for (size_t r = 1; r <= kFiles; ++r) {
    const uint8_t* p = At(db, r * 297);
    // RecordTag 0, FileBytes 4, FileName 8, FileDescription 74, FileDownloads
    // 139, AreaNumber 143.
    tagged += GetI32(p + 0) != 0;
    std::string name = ReadText(p + 8, 12);
    // A name without a dot fails as well, since find then returns npos, far above 8. A dot at
    // index 8 is the limit, after an eight-character base name.
    EXPECT_TRUE(!name.empty() && name == UpperCase(name) && name.find('.') <= 8) << name;
    // The byte at 74 is the length in front of the description's text, not its first character.
    EXPECT_LE(p[74], 64);
    EXPECT_GT(GetI32(p + 4), 0);
    downloaded += GetU16(p + 139) > 0;
    int area = GetU16(p + 143);
    EXPECT_TRUE(area >= 1 && area <= kAreas) << area;
    areas.insert(area);
  }
  EXPECT_GE(tagged, 2);
  // With 90 files the limit is 9, so between 2 and 8 records may be tagged.
  EXPECT_LT(tagged, kFiles / 10);
  EXPECT_GT(downloaded, 16);  // enough for a full top-15 table
  // The files must be spread over at least 11 of the 25 areas, not gathered in a few.
  EXPECT_GT(areas.size(), 10u);

  std::string fileAreas = Read("FileArea.dat");
  for (size_t a = 0; a < kAreas; ++a) {
    EXPECT_FALSE(ReadText(At(fileAreas, a * 303), 30).empty());  // AreaName
  }
}

TEST_F(SampleBbsTest, EveryLogHeaderFollowsThePositionRulesInTimeOrder) {
  std::set<std::string> userNames;
  std::string users = Read("allusers.dat");
  for (size_t i = 0; i < kUsers; ++i) {
    // Records are 878 bytes apart and the name starts 4 bytes in, the same layout the user test
    // reads.
    userNames.insert(ReadText(At(users, i * 878 + 4), 25));
  }
  const std::vector<std::string> bauds = {"2400", "9600", "14400", "28800", "33600"};
  // Now is 2026-03-01 08:30; the calls fall in the 4 days before.
  const int64_t now = SerialDay(2026, 3, 1) * 1440 + 8 * 60 + 30;
  for (int n = 1; n <= kNodes; ++n) {
    SCOPED_TRACE(n);
    std::string log = Read("Activity.00" + std::to_string(n));
    auto calls = testing::CheckAndSplitLog(log, bauds);
    // Stops the test if calls are missing or extra, as the order checks below would say little
    // about a log split wrongly.
    ASSERT_EQ(calls.size(), size_t(kCalls));
    // Starting from the beginning of the four-day window, 5760 minutes before now, makes the first
    // comparison also check that no call is older than that.
    int64_t previous = now - kDays * 1440;
    int newUsers = 0;
    for (const auto& call : calls) {
      // Strictly later, so two calls on one node may not share a minute, while calls on different
      // nodes may, each log being checked by itself.
      EXPECT_GT(call.minute, previous) << call.headerLine;
      previous = call.minute;
      // The test for empty content must come first, since content[0] does not exist for a call
      // without lines.
      bool isNew =
          !call.content.empty() && call.content[0].find("New user added") != std::string::npos;
      newUsers += isNew;
      if (!isNew) {
        // A caller who registers during the call is not required to be in the user file; every
        // other name must be found there exactly as written.
        EXPECT_TRUE(userNames.count(call.header.name)) << call.headerLine;
      }
    }
    // The times rise from call to call, so checking the last one against now covers them all.
    EXPECT_LE(previous, now);
    EXPECT_GT(newUsers, 0);
  }
}

TEST(VornixSampleTest, SameSeedGivesTheSameBbsAnotherSeedAnother) {
  TempDir dir;
  for (const char* name : {"a", "b", "c"}) {
    ProgramResult r = RunProgram("vornixsample",
                                 SampleArgs(dir / name, name[0] == 'c' ? "12" : "11"), dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  auto a = ReadTree(dir / "a"), b = ReadTree(dir / "b"), c = ReadTree(dir / "c");
  // The configurations and setup records name their own directories; the rest is equal.
  for (auto* tree : {&a, &b, &c}) {
    // These two hold directory paths, which differ between "a" and "b" even when the seed is the
    // same, so they are taken out before the trees are compared.
    tree->erase("VORNIXNT.CFG");
    tree->erase("makewild.dat");
  }
  EXPECT_EQ(a, b);
  // A seed that was read but not used would pass the comparison above; users, files and logs must
  // each change with it.
  EXPECT_NE(a["allusers.dat"], c["allusers.dat"]);
  EXPECT_NE(a["allfiles.dat"], c["allfiles.dat"]);
  EXPECT_NE(a["Activity.001"], c["Activity.001"]);
  // The area file does not depend on the seed, so it stays equal even between different ones.
  EXPECT_EQ(a["FileArea.dat"], c["FileArea.dat"]);
}

TEST(VornixSampleTest, RefusalsWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Some cases sit just past a limit. Two days have 2880 minutes, too few for 3000 calls at one a
  // minute, while three have 4320. Five days before 3 January 1981 reach back into 1980. 30
  // February has the right form but is no date.
  const Case cases[] = {
      {{}, "no directory given"},
      {{"d", "--nodes", "0"}, "--nodes takes a number from 1 to 255"},
      {{"d", "--nodes", "256"}, "--nodes takes a number from 1 to 255"},
      {{"d", "--areas", "1000"}, "--areas takes a number from 1 to 999"},
      {{"d", "--users", "-1"}, "--users takes a number"},
      {{"d", "--days", "x"}, "--days takes a number"},
      {{"d", "--days", "2", "--calls-per-node", "3000"}, "--calls-per-node 3000 needs --days 3"},
      {{"d", "--now", "2026-02-30 10:00"}, "--now takes \"YYYY-MM-DD HH:MM\""},
      {{"d", "--now", "1981-01-03 10:00", "--days", "5"}, "the calls must fall in the years 1981"},
      {{"d", "--seed"}, "--seed needs a value"},
      {{"d", "e"}, "more than one directory given"},
      {{"d", "--colour"}, "unknown option --colour"},
      {{"-V"}, "unknown option -V"},
      {{"/?"}, "/? is not an option here: see --help"},
      {{"d", "--bbs-dir", "x"}, "--bbs-dir goes with --config-only"},
      {{"d", "--config-only", "X.CFG"}, "--config-only takes only --bbs-dir"},
      {{"full"}, "full is not empty (add --force"},
      {{std::string(50, 'x')}, "is too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Every case gets a new directory, so something written by one refusal cannot hide in the
    // snapshot of the next.
    TempDir dir;
    dir.MakeDir("full");
    dir.Write("full/something", "keep");
    // Taken after the planting and before the run, so the comparison at the end shows any file or
    // directory the refused run made, changed or removed.
    auto before = ReadTree(dir.path());
    ProgramResult r = RunProgram("vornixsample", c.args, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    // Only a part of the message is looked for, so the text around it may change without breaking
    // the case.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage: vornixsample DIR"), std::string::npos);
    EXPECT_EQ(ReadTree(dir.path()), before);
  }
}

TEST(VornixSampleTest, ForceWritesIntoADirectoryThatIsNotEmpty) {
  TempDir dir;
  dir.MakeDir("bbs");
  dir.Write("bbs/notes.txt", "mine");
  ProgramResult r = RunProgram("vornixsample", {"bbs", "--force", "--nodes", "1"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // --force permits a directory that is in use, but files that are not part of the sample must
  // keep their contents.
  EXPECT_EQ(dir.Read("bbs/notes.txt"), "mine");
  EXPECT_EQ(dir.Read("bbs/VORNIXNT.CFG").size(), 3697u + 220u);
}

// The main record is zero apart from the version and the directories; the
// search data holds the usual tables, so that the first run counts its calls
// under their speeds (a run never counts a call twice).
TEST(VornixSampleTest, FreshConfigurationHasTheDirectoriesAndTheUsualTables) {
  struct Case {
    std::vector<std::string> extra;
    std::string dir;
  };
  // A separator is added in the style of the path, a backslash for "C:\BBS" and a slash for
  // "/srv/bbs", and is not doubled when already there. Without --bbs-dir the root "\" is used.
  const Case cases[] = {
      {{}, "\\"},
      {{"--bbs-dir", "C:\\BBS"}, "C:\\BBS\\"},
      {{"--bbs-dir", "C:\\BBS\\"}, "C:\\BBS\\"},
      {{"--bbs-dir", "/srv/bbs"}, "/srv/bbs/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    TempDir dir;
    std::vector<std::string> args = {"--config-only", "new.cfg"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ProgramResult r = RunProgram("vornixsample", args, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The whole main record is built here and compared byte by byte, so any other field that was
    // set would fail the test, even one not named here.
    std::string expected(2497, '\0');
    auto* p = reinterpret_cast<uint8_t*>(expected.data());
    PutU16(p, 1034);
    WriteText(p + 2089, 67, c.dir);  // BbsDir
    WriteText(p + 1749, 67, c.dir);  // NodeBulletinDir
    const std::string file = dir.Read("new.cfg");
    // No node records follow in a fresh configuration, so the file ends with the search data.
    ASSERT_EQ(file.size(), 3697u);
    EXPECT_EQ(file.substr(0, 2497), expected);
    const SearchData s = SearchData::Decode(testing::Bytes(file.substr(2497)));
    // Unlike in a full sample, the names of the BBS and its sysop stay blank, as there is no BBS
    // yet to take them from.
    EXPECT_TRUE(s.BaudBbsName.empty());
    EXPECT_TRUE(s.BaudSysopName.empty());
    for (int i = 0; i < kBaudEntries; ++i) {
      EXPECT_FALSE(s.BaudSearch[i].empty()) << i;
      EXPECT_FALSE(s.BaudOutput[i].empty()) << i;
    }
    EXPECT_EQ(s.BaudOutput[0].str(), "2400");
    EXPECT_EQ(s.ProtocolSearch[0].str(), "Zmodem");
    EXPECT_EQ(s.ActivitySearch[0].str(), "Read Messages");
    for (int i = 0; i < kProtocolEntries; ++i) EXPECT_FALSE(s.ProtocolOutput[i].empty()) << i;
    for (int i = 0; i < kActivityEntries; ++i) EXPECT_FALSE(s.ActivityOutput[i].empty()) << i;
  }
}

TEST(VornixSampleTest, FreshConfigurationNeverReplacesAFile) {
  TempDir dir;
  dir.Write("VORNIXNT.CFG", "statistics of years");
  // The name differs from the existing file's only in case. On a host that tells the two apart, a
  // plain check for the exact name would find nothing, so the refusal depends on matching names
  // without regard to case.
  ProgramResult r = RunProgram("vornixsample", {"--config-only", "vornixnt.cfg"}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("exists already"), std::string::npos);
  EXPECT_EQ(dir.Read("VORNIXNT.CFG"), "statistics of years");
}

}  // namespace
}  // namespace vornix
