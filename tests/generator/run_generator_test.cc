// The run driver in-process: refusals, errors, the gates and order of the
// modules, what each one is given, and the marks around each call.
#include "generator/run_generator.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "common/program_title.h"
#include "generator/status_screen.h"
#include "platform/io_error.h"
#include "platform/program_error.h"
#include "tests/support/bbs_fixture.h"
#include "tests/support/screen_observer.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using testing::BbsFixture;

using testing::RecordingConsole;

// One module call as the run driver made it.
struct Call {
  std::string module;
  std::vector<std::string> texts;
  std::vector<int> numbers;  // flags and counts, in argument order
  std::array<uint8_t, 255> nodes{};
  std::array<uint8_t, 999> areas{};
  std::array<std::string, 10> excludeNames;
  DateTime now;       // the run's date and time the module was given
  std::string marks;  // the twelve cells' first characters when the module started
  int window[4] = {};
};

std::string Marks(const Screen& s) {
  std::string out;
  for (int n = 1; n <= 12; ++n) {
    const StatusCell cell = static_cast<StatusCell>(n);
    out += char(s.At(kBoxLeft + CellColumn(cell) - 1, kBoxTop + CellRow(cell) - 1).ch);
  }
  return out;
}

// Marks as letters: p pending, r running, d done.
std::string Letters(const std::string& marks) {
  std::string out;
  for (char c : marks) {
    out += c == kMarkPending ? 'p' : c == kMarkRunning ? 'r' : c == kMarkDone ? 'd' : '?';
  }
  return out;
}

struct Recorder {
  std::vector<Call> calls;

  Call& Start(const char* module, const RunContext& run, Screen& screen) {
    Call call;
    call.module = module;
    call.now = run.Now;
    call.marks = Letters(Marks(screen));
    call.window[0] = screen.windowLeft();
    call.window[1] = screen.windowTop();
    call.window[2] = screen.windowRight();
    call.window[3] = screen.windowBottom();
    calls.push_back(call);
    return calls.back();
  }

  GeneratorModules Modules() {
    GeneratorModules m;
    m.Users = [this](const RunContext& run, const users::UsersJob& job, Screen& screen) {
      Call& c = Start("users", run, screen);
      c.texts = {job.TopUpDnPath, job.TopCallsPath, job.BirthdayPath, job.UserFile};
      c.numbers = {job.ListSize, job.ExtraDwords, job.TopUpDn, job.TopCallers};
      c.excludeNames = job.ExcludeNames;
      screen.InfoLine("users progress");
      return users::UsersResult{};
    };
    m.Activity = [this](const RunContext& run, ConfigFile& config, const activity::ActivityJob& job,
                        Screen& screen) {
      Call& c = Start("activity", run, screen);
      c.texts = {config.path(),   job.Search.BaudBbsName.str(),
                 job.LogDir,      job.BulletinStem,
                 job.WhoYestPath, job.BarChartPath};
      c.numbers = {job.Scan, job.Combined, job.WhoCalled, job.Backup, job.TrimDays, job.BarChart};
      c.nodes = job.Nodes;
      return activity::ActivityResult{};
    };
    m.Files = [this](const RunContext& run, const files::FilesJob& job, Screen& screen) {
      Call& c = Start("files", run, screen);
      c.texts = {job.BbsDir,       job.FileDatabase, job.FileListPath,
                 job.TopFilesPath, job.BbsName,      job.SysopName};
      c.numbers = {job.TopFiles, job.FileLister};
      c.areas = job.Areas;
      return files::FilesResult{};
    };
    return m;
  }

  std::string Order() const {
    std::string out;
    for (const Call& c : calls) out += (out.empty() ? "" : " ") + c.module;
    return out;
  }
};

class RunGeneratorTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args = {}) {
    args.insert(args.begin(), bbs.dir / "VORNIXNT.CFG");
    return RunGenerator(args, "/usr/bin/vornix", env, screen, console, recorder.Modules());
  }
  void SetUp() override { bbs.WriteMakewild(); }

  testing::TestEnv env;
  BbsFixture bbs;
  Screen screen;
  RecordingConsole console;
  Recorder recorder;
};

TEST_F(RunGeneratorTest, UsageScreenLines) {
  EXPECT_EQ(RunGenerator({"/?"}, "/usr/bin/vornix", env, screen, console), kExitUsage);
  const std::vector<std::string> expected = {
      "",
      "Vornix v4.1 - BBS Bulletin Generator - by Brellan BBS",
      "   Help and updates: see the README shipped with Vornix.",
      "",
      "  Usage : /usr/bin/vornix [config.cfg]",
      "",
      "",
  };
  EXPECT_EQ(console.lines, expected);
  EXPECT_EQ(console.shown, 0);
  EXPECT_LE(kProgramTitle.size(), 40u);
  EXPECT_LE(kStatusCredit.size(), 29u);
}

TEST_F(RunGeneratorTest, AMissingConfigurationShowsTheUsageScreen) {
  EXPECT_EQ(Run(), kExitUsage);
  EXPECT_EQ(console.lines.size(), 7u);
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(RunGeneratorTest, AShortConfigurationIsADiskReadError) {
  bbs.WriteConfig("VORNIXNT.CFG", 2496);
  try {
    Run();
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), dos_error::kDiskRead);
  }
  EXPECT_EQ(console.shown, 0);

  // The main record alone is enough.
  bbs.WriteConfig("VORNIXNT.CFG", 2497);
  EXPECT_EQ(Run(), kExitDone);
}

TEST_F(RunGeneratorTest, MakewildMissingOrShortIsARunTimeError) {
  bbs.WriteConfig();
  struct Case {
    int size;
    int code;
  } cases[] = {
      {-1, dos_error::kFileNotFound}, {0, dos_error::kDiskRead}, {806, dos_error::kDiskRead}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::remove((bbs.dir / "bbs/makewild.dat").c_str());
    if (c.size >= 0) bbs.WriteMakewild(size_t(c.size));
    try {
      Run();
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
  }
  bbs.WriteMakewild(807);
  EXPECT_EQ(Run(), kExitDone);
}

TEST_F(RunGeneratorTest, EverythingOffRunsNoModuleAndEndsWithTheClosingLine) {
  bbs.WriteConfig();
  EXPECT_EQ(Run(), kExitDone);
  EXPECT_TRUE(recorder.calls.empty());
  const std::string closing = "   Thank you for Using Vornix - a product of Brellan BBS!";
  EXPECT_EQ(console.lines, (std::vector<std::string>{"", closing}));
  EXPECT_EQ(console.shown, 1);
  EXPECT_GE(console.hidden, 1);
  ASSERT_TRUE(console.lastShown);
  EXPECT_EQ(Letters(Marks(*console.lastShown)), "pppppppppppp");
  EXPECT_EQ(console.lastShown->Text(kBoxLeft + 12, kBoxTop + 6, 12), "VORNIXNT.CFG");
  // The virtual screen ends cleared in light grey with the closing line on row 2.
  EXPECT_EQ(screen.RowText(1), std::string(80, ' '));
  EXPECT_EQ(screen.Text(1, 2, int(closing.size())), closing);
  EXPECT_EQ(screen.At(40, 12).attr, 0x07);
}

TEST_F(RunGeneratorTest, EverythingOnRunsTheModulesInOrderWithTheirArguments) {
  ConfigRecord& c = bbs.config;
  for (uint8_t* flag :
       {&c.FileLister, &c.TopFiles, &c.TopUpDn, &c.TopCallers, &c.ScanActivityLog, &c.CombinedLog,
        &c.WhoCalledYesterday, &c.DirectVideo, &c.RunBarChart, &c.BirthdayToday, &c.BackupLogs})
    *flag = 1;
  c.DaysToTrim = 7;
  c.TopUpDnPath.Set("C:\\BULL\\TOPUD.BBS");
  c.TopCallsPath.Set("C:\\BULL\\TOPCALL.BBS");
  c.BirthdayPath.Set("C:\\BULL\\BDAY.BBS");
  c.WhoYestPath.Set("C:\\BULL\\WHOYEST.BBS");
  c.FileListPath.Set("C:\\BULL\\FILES.LST");
  c.TopFilesPath.Set("C:\\BULL\\TOP15.BBS");
  c.BarChartPath.Set("C:\\BULL\\BARCHART.BBS");
  c.BulletinPrefix.Set("VRNIX");
  c.ExcludeNames[0].Set("SYSOP");
  c.ExcludeNames[1].Set("GUEST");
  c.NodesToProcess[0] = c.NodesToProcess[2] = 1;
  c.AreasToProcess[4] = 1;
  bbs.search.BaudBbsName.Set("Search data");
  bbs.WriteConfig("MY.CFG");

  std::vector<std::string> args = {bbs.dir / "my.cfg"};
  env.SetNow(DateTime{2027, 1, 1, 23, 59, 59});
  ASSERT_EQ(RunGenerator(args, "vornix", env, screen, console, recorder.Modules()), kExitDone);
  ASSERT_EQ(recorder.Order(), "users activity files");
  const Call& users = recorder.calls[0];
  const Call& activity = recorder.calls[1];
  const Call& files = recorder.calls[2];

  EXPECT_EQ(users.texts,
            (std::vector<std::string>{"C:\\BULL\\TOPUD.BBS", "C:\\BULL\\TOPCALL.BBS",
                                      "C:\\BULL\\BDAY.BBS", bbs.userDataDir + "allusers.dat"}));
  EXPECT_EQ(users.numbers, (std::vector<int>{10, 3, 1, 1}));
  EXPECT_EQ(users.excludeNames[0], "SYSOP");
  EXPECT_EQ(users.excludeNames[1], "GUEST");
  EXPECT_EQ(users.excludeNames[2], "");

  EXPECT_EQ(activity.texts,
            (std::vector<std::string>{bbs.dir / "MY.CFG", "Search data", bbs.dir / "bbs/",
                                      bbs.dir / "bulletins/VRNIX", "C:\\BULL\\WHOYEST.BBS",
                                      "C:\\BULL\\BARCHART.BBS"}));
  EXPECT_EQ(activity.numbers, (std::vector<int>{1, 1, 1, 1, 7, 1}));
  EXPECT_EQ(activity.nodes, c.NodesToProcess);

  EXPECT_EQ(files.texts,
            (std::vector<std::string>{bbs.dir / "bbs/", bbs.fileDataDir + "allfiles.dat",
                                      "C:\\BULL\\FILES.LST", "C:\\BULL\\TOP15.BBS",
                                      "The Test Board", "Ann Smith"}));
  EXPECT_EQ(files.numbers, (std::vector<int>{1, 1}));
  EXPECT_EQ(files.areas, c.AreasToProcess);
  // The clock is read once: every module works with the same date and time.
  for (const Call& call : recorder.calls) {
    SCOPED_TRACE(call.module);
    EXPECT_EQ(call.now, (DateTime{2027, 1, 1, 23, 59, 59}));
  }

  // Cell 8 is done from the start (direct video); each module starts with
  // its cells running and the earlier modules' cells done; cell 9, the bar
  // chart, goes with the activity module.
  //                        1   5   9
  EXPECT_EQ(users.marks, "pprrpppdprpp");
  EXPECT_EQ(activity.marks, "ppddrrrdrdrr");
  EXPECT_EQ(files.marks, "rrdddddddddd");
  EXPECT_EQ(Letters(Marks(*console.lastShown)), "dddddddddddd");
  for (const Call& call : recorder.calls) {
    SCOPED_TRACE(call.module);
    EXPECT_EQ(call.window[0], kProgressLeft);
    EXPECT_EQ(call.window[1], kProgressTop);
    EXPECT_EQ(call.window[2], kProgressRight);
    EXPECT_EQ(call.window[3], kProgressBottom);
  }
  EXPECT_EQ(console.info, (std::vector<std::string>{"users progress"}));
  EXPECT_EQ(console.lastShown->Text(kBoxLeft + 12, kBoxTop + 6, 12), "      MY.CFG");
}

TEST_F(RunGeneratorTest, GatesOfTheModules) {
  struct Case {
    const char* name;
    void (*set)(ConfigRecord&);
    std::string order;
    std::string marks;  // when hidden
  } cases[] = {
      {"combined log alone", [](ConfigRecord& c) { c.CombinedLog = 1; }, "", "pppppppppppp"},
      {"combined log with scan",
       [](ConfigRecord& c) {
         c.CombinedLog = 1;
         c.ScanActivityLog = 1;
       },
       "activity", "ppppddpppppp"},
      {"trim alone", [](ConfigRecord& c) { c.DaysToTrim = 1; }, "activity", "ppppppppppdp"},
      {"who yesterday alone", [](ConfigRecord& c) { c.WhoCalledYesterday = 1; }, "activity",
       "ppppppdppppp"},
      {"backup alone", [](ConfigRecord& c) { c.BackupLogs = 1; }, "activity", "pppppppppppd"},
      {"top up/dn without birthdays", [](ConfigRecord& c) { c.TopUpDn = 1; }, "users",
       "ppdppppppppp"},
      {"top callers alone", [](ConfigRecord& c) { c.TopCallers = 1; }, "users", "pppdpppppppp"},
      {"birthdays alone", [](ConfigRecord& c) { c.BirthdayToday = 1; }, "users", "pppppppppdpp"},
      {"top files alone", [](ConfigRecord& c) { c.TopFiles = 1; }, "files", "pdpppppppppp"},
      {"file list alone", [](ConfigRecord& c) { c.FileLister = 1; }, "files", "dppppppppppp"},
      // The bar chart is drawn by the activity module, but does not start it.
      {"bar chart alone", [](ConfigRecord& c) { c.RunBarChart = 1; }, "", "pppppppppppp"},
      {"bar chart with trimming",
       [](ConfigRecord& c) {
         c.RunBarChart = 1;
         c.DaysToTrim = 3;
         c.BarChartPath.Set("BARCHART.BBS");
       },
       "activity", "ppppppppdpdp"},
      {"direct video alone", [](ConfigRecord& c) { c.DirectVideo = 1; }, "", "pppppppdpppp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BbsFixture fixture;
    fixture.WriteMakewild();
    c.set(fixture.config);
    fixture.WriteConfig();
    Recorder rec;
    RecordingConsole con;
    Screen s;
    ASSERT_EQ(RunGenerator({fixture.dir / "VORNIXNT.CFG"}, "vornix", env, s, con, rec.Modules()),
              kExitDone);
    EXPECT_EQ(rec.Order(), c.order);
    ASSERT_TRUE(con.lastShown);
    EXPECT_EQ(Letters(Marks(*con.lastShown)), c.marks);
  }
}

TEST_F(RunGeneratorTest, AreaOptionRunsTheFileModuleAloneForThatArea) {
  ConfigRecord& c = bbs.config;
  for (uint8_t* flag :
       {&c.TopUpDn, &c.TopCallers, &c.ScanActivityLog, &c.CombinedLog, &c.WhoCalledYesterday,
        &c.DirectVideo, &c.RunBarChart, &c.BirthdayToday, &c.BackupLogs})
    *flag = 1;
  c.DaysToTrim = 9;
  c.AreasToProcess.fill(1);
  c.FileListPath.Set("C:\\BBS\\FILES.LST");
  c.TopFilesPath.Set("C:\\BBS\\TOP15");
  bbs.WriteConfig();

  ASSERT_EQ(Run({"/f=12", "/t"}), kExitDone);
  ASSERT_EQ(recorder.Order(), "files");
  const Call& files = recorder.calls[0];
  EXPECT_EQ(files.texts[2], "C:\\BBS\\FILES.012");
  EXPECT_EQ(files.texts[3], "C:\\BBS\\TOP15.012");
  EXPECT_EQ(files.numbers, (std::vector<int>{1, 1}));
  for (int a = 1; a <= 999; ++a) ASSERT_EQ(files.areas[a - 1], a == 12 ? 1 : 0) << a;
  // Direct video is switched off by the option, so cell 8 stays pending.
  EXPECT_EQ(Letters(Marks(*console.lastShown)), "ddpppppppppp");
  EXPECT_EQ(console.lastShown->Text(kBoxLeft + 26, kBoxTop + 10, 10), "\xF9 Trim   0");
  EXPECT_EQ(console.lastShown->At(kBoxLeft + 27, kBoxTop + 10).attr, 0x7F);
}

TEST_F(RunGeneratorTest, RefusedAreaNumbersShowTheUsageScreen) {
  bbs.WriteConfig();
  for (std::string option : {"/F=ABC", "/F=0", "/F=1000", "/F="}) {
    SCOPED_TRACE(option);
    RecordingConsole con;
    Screen s;
    Recorder rec;
    EXPECT_EQ(
        RunGenerator({bbs.dir / "VORNIXNT.CFG", option}, "vornix", env, s, con, rec.Modules()),
        kExitUsage);
    EXPECT_EQ(con.lines.size(), 7u);
    EXPECT_EQ(con.shown, 0);
    EXPECT_TRUE(rec.calls.empty());
  }
}

TEST_F(RunGeneratorTest, TopWithoutAreaChangesNothingButAnotherOptionIsRefused) {
  bbs.config.TopUpDn = 1;
  bbs.config.FileLister = 1;
  bbs.config.FileListPath.Set("FILES.LST");
  bbs.WriteConfig();
  EXPECT_EQ(Run({"/T"}), kExitDone);
  EXPECT_EQ(recorder.Order(), "users files");
  EXPECT_EQ(recorder.calls[1].texts[2], "FILES.LST");
  EXPECT_EQ(recorder.calls[1].numbers, (std::vector<int>{0, 1}));

  // A file name and any other option: two arguments without /F= or /T.
  recorder.calls.clear();
  EXPECT_EQ(Run({"/X"}), kExitUsage);
  EXPECT_TRUE(recorder.calls.empty());
}

// A bar chart the run would draw needs a place that can take it: refused
// before the screen is drawn and before any module runs.
TEST_F(RunGeneratorTest, ABarChartPathThatIsEmptyOrADirectoryIsRefused) {
  bbs.dir.MakeDir("charts");
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {"", "Path\\Name of BarChart is empty"},
      {bbs.dir / "charts", "Path\\Name of BarChart names a directory: " + (bbs.dir / "charts")},
      {bbs.dir / "charts/", "Path\\Name of BarChart names a directory: " + (bbs.dir / "charts/")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    bbs.config.RunBarChart = 1;
    bbs.config.WhoCalledYesterday = 1;
    bbs.config.BarChartPath.Set(c.path);
    bbs.WriteConfig();
    const std::string before = bbs.dir.Read("VORNIXNT.CFG");
    RecordingConsole con;
    Screen s;
    Recorder rec;
    try {
      RunGenerator({bbs.dir / "VORNIXNT.CFG"}, "vornix", env, s, con, rec.Modules());
      ADD_FAILURE() << "no refusal";
    } catch (const ProgramError& e) {
      EXPECT_EQ(e.exitCode(), kExitBadConfig);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(con.shown, 0);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(bbs.dir.Read("VORNIXNT.CFG"), before);
  }

  // Not asked for, or the activity module does not run, or /F= switches it
  // off: the path is never looked at.
  const std::vector<std::function<void(ConfigRecord&)>> unchecked = {
      [](ConfigRecord& c) { c.RunBarChart = 0; },
      [](ConfigRecord& c) { c.WhoCalledYesterday = 0; },
  };
  for (const auto& set : unchecked) {
    bbs.config.RunBarChart = 1;
    bbs.config.WhoCalledYesterday = 1;
    bbs.config.BarChartPath.Set("");
    set(bbs.config);
    bbs.WriteConfig();
    EXPECT_EQ(Run(), kExitDone);
  }
  bbs.config.RunBarChart = 1;
  bbs.config.WhoCalledYesterday = 1;
  bbs.config.FileListPath.Set("FILES.LST");
  bbs.WriteConfig();
  recorder.calls.clear();
  EXPECT_EQ(Run({"/F=1"}), kExitDone);
  EXPECT_EQ(recorder.Order(), "files");
}

TEST_F(RunGeneratorTest, JoinedPathsAreCutTo67Characters) {
  bbs.userDataDir = bbs.dir / (std::string(67, 'u') + "/");
  bbs.WriteMakewild();
  bbs.config.TopUpDn = 1;
  bbs.config.NodeBulletinDir.Set(std::string(65, 'n'));
  bbs.config.BulletinPrefix.Set("VRNIX");
  bbs.config.ScanActivityLog = 1;
  bbs.WriteConfig();
  ASSERT_EQ(Run(), kExitDone);
  ASSERT_EQ(recorder.Order(), "users activity");
  EXPECT_EQ(recorder.calls[0].texts[3], bbs.userDataDir.substr(0, 67));
  EXPECT_EQ(recorder.calls[1].texts[3], std::string(65, 'n') + "VR");
}

}  // namespace
}  // namespace vornix
