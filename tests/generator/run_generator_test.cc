// The run driver in-process: refusals, errors, the gates and order of the
// modules, what each one is given, and the marks around each call.
#include "generator/run_generator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "common/program_title.h"
#include "generator/status_screen.h"
#include "platform/io_error.h"
#include "platform/program_error.h"
#include "tests/support/bbs_fixture.h"
#include "tests/support/host_limits.h"
#include "tests/support/screen_observer.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using testing::BbsFixture;

using testing::RecordingConsole;

// One module call as the run driver made it.
struct Call {
  std::string module;
  // What each position means depends on the module and is set by the stubs in Recorder::Modules.
  // In a users call texts[3] is the user file, in an activity call the bulletin stem, in a files
  // call the top files path.
  std::vector<std::string> texts;
  std::vector<int> numbers;  // flags and counts, in argument order
  // The activity stub fills nodes, the files stub areas and the users stub excludeNames; in the
  // other calls they keep their empty values. Index 0 stands for number 1, so area 12 is
  // areas[11].
  std::array<uint8_t, 255> nodes{};
  std::array<uint8_t, 999> areas{};
  std::array<std::string, 10> excludeNames;
  DateTime now;       // the run's date and time the module was given
  std::string marks;  // the twelve cells' first characters when the module started
  // Left, top, right and bottom of the screen's window at the moment the module was entered.
  int window[4] = {};
};

// Reads the marks straight from the drawn screen, so a test sees what a user would see. Character
// n - 1 of the result belongs to cell n: cell 8 is at index 7.
std::string Marks(const Screen& s) {
  std::string out;
  for (int n = 1; n <= 12; ++n) {
    const StatusCell cell = static_cast<StatusCell>(n);
    // Cell positions count from 1 inside the box, hence the - 1 on both axes: a cell at column 1,
    // row 1 lies on the corner kBoxLeft, kBoxTop itself.
    out += char(s.At(kBoxLeft + CellColumn(cell) - 1, kBoxTop + CellRow(cell) - 1).ch);
  }
  return out;
}

// Marks as letters: p pending, r running, d done.
std::string Letters(const std::string& marks) {
  std::string out;
  for (char c : marks) {
    // Any other character becomes '?', so a cell that was overwritten or drawn elsewhere fails the
    // comparison with an expected string instead of passing as pending.
    out += c == kMarkPending ? 'p' : c == kMarkRunning ? 'r' : c == kMarkDone ? 'd' : '?';
  }
  return out;
}

// Stands in for the three modules and notes each call in the order it came. The stubs do no work
// and return empty results, so what the tests see is the driver's doing alone.
struct Recorder {
  std::vector<Call> calls;

  // Notes what is common to all modules, and must run first in a stub, because the marks and the
  // window are those found on entry. The reference points into the vector and is good only until
  // the next call is added; each stub finishes with it before it returns.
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

  // The stubs hold a pointer to this recorder, so it must stay alive and in place for as long as
  // the returned modules are in use. Calls made through several sets from one recorder all end up
  // in the same list.
  GeneratorModules Modules() {
    GeneratorModules m;
    m.Users = [this](const RunContext& run, const users::UsersJob& job, Screen& screen) {
      Call& c = Start("users", run, screen);
      c.texts = {job.TopUpDnPath, job.TopCallsPath, job.BirthdayPath, job.UserFile};
      c.numbers = {job.ListSize, job.ExtraDwords, job.TopUpDn, job.TopCallers};
      c.excludeNames = job.ExcludeNames;
      // The one stub that writes to the screen: the test with everything on finds this text in
      // console.info, which shows that a module's progress lines get through to the console.
      screen.InfoLine("users progress");
      return users::UsersResult{};
    };
    m.Activity = [this](const RunContext& run, ConfigFile& config, const activity::ActivityJob& job,
                        activity::LogReadAhead*, Screen& screen) {
      Call& c = Start("activity", run, screen);
      // The path comes from the open ConfigFile and not from the arguments, so it shows which file
      // the driver really opened.
      c.texts = {config.path(),   job.Search.BaudBbsName.str(),
                 job.LogDir,      job.BulletinStem,
                 job.WhoYestPath, job.BarChartPath};
      // Flags and a count side by side: with everything on and seven days to trim this reads 1, 1,
      // 1, 1, 7, 1, the 7 being TrimDays.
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

  // Joins the module names with single blanks, for example "users activity files"; an empty string
  // means that no module ran.
  std::string Order() const {
    std::string out;
    for (const Call& c : calls) out += (out.empty() ? "" : " ") + c.module;
    return out;
  }
};

class RunGeneratorTest : public ::testing::Test {
 protected:
  // Puts the configuration's path before the given options. The recorder is not cleared here, so a
  // test that runs more than once must clear recorder.calls itself if it looks at the later run
  // alone.
  int Run(std::vector<std::string> args = {}) {
    args.insert(args.begin(), bbs.dir / "VORNIXNT.CFG");
    return RunGenerator(args, "/usr/bin/vornix", env, screen, console, recorder.Modules());
  }
  // Only makewild.dat is written for every test. The configuration is left to the tests, which
  // first change bbs.config and then call WriteConfig; a change made after that call does not
  // reach the file.
  void SetUp() override { bbs.WriteMakewild(); }

  testing::TestEnv env;
  BbsFixture bbs;
  Screen screen;
  RecordingConsole console;
  Recorder recorder;
};

TEST_F(RunGeneratorTest, UsageScreenLines) {
  // The program name is passed in by the caller and must come back unchanged in the usage line
  // below.
  EXPECT_EQ(RunGenerator({"/?"}, "/usr/bin/vornix", env, screen, console), kExitUsage);
  // Seven lines with the blank ones. Other tests recognise the usage screen by this count alone,
  // so a line added or removed here changes them too.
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

// The line names the file looked for as the host has it: a name with "\\"
// (a "/" would make an option of an argument that names no file).
TEST_F(RunGeneratorTest, AMissingConfigurationShowsTheUsageScreenAndSaysWhy) {
  std::string dosName = bbs.dir / "VORNIXNT.CFG";
  std::replace(dosName.begin(), dosName.end(), '/', '\\');
  const std::string hostPath = bbs.dir / "VORNIXNT.CFG";
  struct Case {
    const char* what;
    // Prepares the directory just before the case runs. The cases share one directory, so the one
    // that makes a directory called VORNIXNT.CFG has to come last: the name would no longer be
    // free for the case that needs it missing.
    std::function<void()> set;
    std::string name;
    std::string line;
  } cases[] = {
      {"no such file", [] {}, dosName, "Configuration file " + hostPath + ": not found"},
      {"no such directory", [] {}, dosName.substr(0, dosName.size() - 12) + "NODIR\\X.CFG",
       "Configuration file " + (bbs.dir / "NODIR/X.CFG") + ": not found (" + (bbs.dir / "NODIR") +
           " does not exist)"},
      {"a directory", [this] { bbs.dir.MakeDir("VORNIXNT.CFG"); }, dosName,
       "Configuration file " + hostPath + ": is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    // The console collects over all runs, so both lists are emptied for the counts below to be
    // those of this case.
    console.lines.clear();
    console.errors.clear();
    EXPECT_EQ(RunGenerator({c.name}, "/usr/bin/vornix", env, screen, console, recorder.Modules()),
              kExitUsage);
    EXPECT_EQ(console.lines.size(), 7u);
    EXPECT_EQ(console.errors, std::vector<std::string>{c.line});
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(console.shown, 0);
  }
}

TEST_F(RunGeneratorTest, AConfigurationInADirectoryThatMayNotBeSearchedIsNotReadable) {
  bbs.dir.MakeDir("locked");
  bbs.WriteConfig("locked/X.CFG");
  std::string dosName = bbs.dir / "locked/X.CFG";
  std::replace(dosName.begin(), dosName.end(), '/', '\\');
  // The file has to be in place before the mode is taken away, since nothing can be created in a
  // directory that may not be searched.
  ASSERT_EQ(chmod((bbs.dir / "locked").c_str(), 0), 0);
  // Declared outside the block so that the result can be checked after the hold has ended and the
  // mode is back.
  int code = -1;
  {
    testing::PermissionsHold hold;  // also when the tests run as root
    code = RunGenerator({dosName}, "/usr/bin/vornix", env, screen, console, recorder.Modules());
  }
  // Put back before the checks, whatever they find, so that the contents can be reached again when
  // the directory is removed.
  chmod((bbs.dir / "locked").c_str(), 0755);
  EXPECT_EQ(code, kExitUsage);
  EXPECT_EQ(console.errors,
            std::vector<std::string>{"Configuration file " + (bbs.dir / "locked/X.CFG") +
                                     ": not readable (permission denied)"});
  EXPECT_TRUE(recorder.calls.empty());
}

// A file of another version, or too short for its main record, is refused
// before anything is read from it or written anywhere.
TEST_F(RunGeneratorTest, ConfigurationsOfOtherVersionsOrTooShortAreRefused) {
  const std::string path = bbs.dir / "VORNIXNT.CFG";
  struct Case {
    const char* what;
    // The messages show the high byte, a dot, and the low byte divided by ten without remainder:
    // 51426 is 200 * 256 + 226, shown as 200.22, and 1033 is 4 * 256 + 9, shown as 4.0. The
    // numbers 400 and 450 do not follow this; they are named 4.0 and sent to vornixupd.
    uint16_t version;
    // The bytes written to the file. The version is judged before the length: the file of version
    // 400 has 2108 bytes, fewer than the main record's 2497, and is still refused for its version.
    // With an accepted version the limit is exact: 2496 bytes are refused, 2497 run.
    size_t size;
    std::string refusal;  // empty: the run goes on
  } cases[] = {
      {"version 4.0", 450, 3697 + 220,
       "The configuration file " + path +
           " is of version 4.0 (450), the layout before this one: run vornixupd on it first; "
           "nothing was changed."},
      {"first version 4.0", 400, 2108,
       "The configuration file " + path +
           " is of version 4.0 (400), the layout before this one: run vornixupd on it first; "
           "nothing was changed."},
      {"a 4 with a low byte below 10", 1024, 3697,
       "The configuration file " + path +
           " is of version 4.0 (1024), which vornix does not read (it reads version 4.1, 1034 to "
           "1279); nothing was changed."},
      {"one below", 1033, 3697,
       "The configuration file " + path +
           " is of version 4.0 (1033), which vornix does not read (it reads version 4.1, 1034 to "
           "1279); nothing was changed."},
      {"version 5", 1280, 3697,
       "The configuration file " + path +
           " is of version 5.0 (1280), which vornix does not read (it reads version 4.1, 1034 to "
           "1279); nothing was changed."},
      {"random bytes", 0xC8E2, 3697,
       "The configuration file " + path +
           " is of version 200.22 (51426), which vornix does not read (it reads version 4.1, "
           "1034 to 1279); nothing was changed."},
      {"short", 1034, 2496,
       "The configuration file " + path +
           " holds 2496 bytes, fewer than its main record (2497); nothing was changed."},
      {"one byte", 1034, 1,
       "The configuration file " + path +
           " holds 1 byte, fewer than its main record (2497); nothing was changed."},
      {"the main record alone", 1034, 2497, ""},
      {"the last accepted version", 1279, 3697, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bbs.config.Version = c.version;
    bbs.WriteConfig("VORNIXNT.CFG", c.size);
    // Read back after the refusal, to hold the program to its words "nothing was changed".
    const std::string before = bbs.dir.Read("VORNIXNT.CFG");
    recorder.calls.clear();
    console.shown = 0;
    if (c.refusal.empty()) {
      EXPECT_EQ(Run(), kExitDone);
      continue;
    }
    try {
      Run();
      // Reached only when Run returned. An exception of another type is not caught below and fails
      // the test by itself.
      ADD_FAILURE() << "not refused";
    } catch (const ProgramError& e) {
      EXPECT_EQ(e.exitCode(), kExitBadConfig);
      EXPECT_EQ(std::string(e.what()), c.refusal);
    }
    EXPECT_EQ(console.shown, 0);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(bbs.dir.Read("VORNIXNT.CFG"), before);
  }
}

// A bulletin the run will write whose name is empty or names a directory
// stops the run before the screen is drawn, naming the setting as the editor
// shows it; settings of bulletins the run does not write are not looked at.
TEST_F(RunGeneratorTest, BulletinNamesThatAreEmptyOrDirectoriesAreRefused) {
  struct Case {
    const char* what;
    std::function<void(BbsFixture&)> set;
    std::vector<std::string> options;
    // A function and not a string, because the messages contain the path of a directory that
    // exists only once the case's fixture has been made.
    std::function<std::string(const BbsFixture&)> problems;  // empty: the run goes on
  } cases[] = {
      {"birthdays after an upgrade, with the top callers on",
       [](BbsFixture& f) {
         // The top callers alone are switched on here, and the birthday path is refused all the
         // same: the run checks that name as soon as it writes the top callers.
         f.config.TopCallers = 1;
         f.config.BirthdayPath.Set("");
       },
       {},
       [](const BbsFixture&) { return "Path\\Name for Birthdays is empty"; }},
      {"who called yesterday: the caption's trailing blank goes",
       [](BbsFixture& f) {
         f.config.WhoCalledYesterday = 1;
         f.config.WhoYestPath.Set("");
       },
       {},
       [](const BbsFixture&) { return "Path\\Name Who Yest is empty"; }},
      {"two at once, in the order they are written",
       [](BbsFixture& f) {
         // Both problems arrive in one refusal, separated by a line feed, so a user can mend them
         // in one go. The directory named here exists already, because the loop makes it before
         // calling set.
         f.config.TopUpDn = 1;
         f.config.FileLister = 1;
         f.config.TopUpDnPath.Set(f.dir / "bulletins");
         f.config.FileListPath.Set("");
       },
       {},
       [](const BbsFixture& f) {
         return "Path\\Name Top ul/dl names a directory: " + (f.dir / "bulletins") +
                "\nPath\\Name File list is empty";
       }},
      {"a name ending in a separator",
       [](BbsFixture& f) {
         // The directory does not exist; the separator at the end is enough to refuse the name.
         // The message shows the host's form of it, without the drive.
         f.config.TopFiles = 1;
         f.config.TopFilesPath.Set("C:\\NO-SUCH-DIR\\");
       },
       {},
       [](const BbsFixture&) {
         return "Path\\Name Top 15 Files names a directory: /NO-SUCH-DIR/";
       }},
      {"a node bulletin that is a directory",
       [](BbsFixture& f) {
         f.config.ScanActivityLog = 1;
         // Index 6 is node 7, whose bulletin is the prefix, the number in three digits and .BBS:
         // VRNIX007.BBS.
         f.config.NodesToProcess[6] = 1;
         f.config.BulletinPrefix.Set("VRNIX");
         f.dir.MakeDir("bulletins/VRNIX007.BBS");
       },
       {},
       [](const BbsFixture& f) {
         return "Path for Activity.xxx names a directory: " + (f.dir / "bulletins/VRNIX007.BBS");
       }},
      {"switched off: not looked at",
       [](BbsFixture& f) {
         f.config.WhoYestPath.Set("");
         f.config.FileListPath.Set("");
         f.config.TopUpDnPath.Set("");
       },
       {},
       nullptr},
      {"/F= leaves only the file listing, under its name with the area's extension",
       [](BbsFixture& f) {
         // The empty path would be refused in a run that writes this bulletin, but /F=7 switches
         // it off. The listing is checked although the configuration did not ask for it, and under
         // the name it will really have: extension 007 in place of its own.
         f.config.WhoCalledYesterday = 1;
         f.config.WhoYestPath.Set("");
         f.dir.MakeDir("bulletins/FILES.007");
       },
       {"/F=7"},
       [](const BbsFixture& f) {
         return "Path\\Name File list names a directory: " + (f.dir / "bulletins/FILES.007");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BbsFixture fixture;
    unsetenv("VORNIX_DRIVE_C");
    fixture.WriteMakewild();
    fixture.dir.MakeDir("bulletins");
    c.set(fixture);
    // Comes after set, so that the file holds the changes of the case.
    fixture.WriteConfig();
    Recorder rec;
    RecordingConsole con;
    Screen s;
    std::vector<std::string> args = c.options;
    args.insert(args.begin(), fixture.dir / "VORNIXNT.CFG");
    // A case without a function expects a complete run.
    if (!c.problems) {
      EXPECT_EQ(RunGenerator(args, "vornix", env, s, con, rec.Modules()), kExitDone);
      continue;
    }
    try {
      RunGenerator(args, "vornix", env, s, con, rec.Modules());
      ADD_FAILURE() << "not refused";
    } catch (const ProgramError& e) {
      EXPECT_EQ(e.exitCode(), kExitBadConfig);
      EXPECT_EQ(std::string(e.what()), c.problems(fixture));
    }
    EXPECT_EQ(con.shown, 0);
    EXPECT_TRUE(rec.calls.empty());
  }
}

TEST_F(RunGeneratorTest, MakewildMissingOrShortIsARunTimeError) {
  bbs.WriteConfig();
  struct Case {
    // The size of makewild.dat in bytes; -1 leaves the file out altogether.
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
  // The least size that will do: 806 bytes end in a read error, one more and the run completes.
  bbs.WriteMakewild(807);
  EXPECT_EQ(Run(), kExitDone);
}

TEST_F(RunGeneratorTest, EverythingOffRunsNoModuleAndEndsWithTheClosingLine) {
  bbs.WriteConfig();
  EXPECT_EQ(Run(), kExitDone);
  EXPECT_TRUE(recorder.calls.empty());
  const std::string closing = "   Thank you for Using Vornix - a product of Brellan BBS!";
  EXPECT_EQ(console.lines, (std::vector<std::string>{"", closing}));
  // The status screen is drawn even when there is nothing to do.
  EXPECT_EQ(console.shown, 1);
  EXPECT_GE(console.hidden, 1);
  // An assertion that ends the test, because the lines below use the kept screen.
  ASSERT_TRUE(console.lastShown);
  EXPECT_EQ(Letters(Marks(*console.lastShown)), "pppppppppppp");
  // The name field is twelve characters wide, which VORNIXNT.CFG fills exactly.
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
  // Nodes 1 and 3, and below area 5, since the arrays count from 0. The gaps would show a shift by
  // one in what the modules receive.
  c.NodesToProcess[0] = c.NodesToProcess[2] = 1;
  c.AreasToProcess[4] = 1;
  // A text to recognise: finding it in the activity job shows that the search data was read from
  // the file and handed on.
  bbs.search.BaudBbsName.Set("Search data");
  bbs.WriteConfig("MY.CFG");

  // Asked for in lower case while the file is MY.CFG. The activity module must be given the name
  // as it stands in the directory.
  std::vector<std::string> args = {bbs.dir / "my.cfg"};
  env.SetNow(DateTime{2027, 1, 1, 23, 59, 59});
  ASSERT_EQ(RunGenerator(args, "vornix", env, screen, console, recorder.Modules()), kExitDone);
  ASSERT_EQ(recorder.Order(), "users activity files");
  const Call& users = recorder.calls[0];
  const Call& activity = recorder.calls[1];
  const Call& files = recorder.calls[2];

  // The bulletin paths go to the module just as they are set, drive and all, whereas the user file
  // is put together from the user data directory and a fixed name.
  EXPECT_EQ(users.texts,
            (std::vector<std::string>{"C:\\BULL\\TOPUD.BBS", "C:\\BULL\\TOPCALL.BBS",
                                      "C:\\BULL\\BDAY.BBS", bbs.userDataDir + "allusers.dat"}));
  // List size 10 and three extra dwords, then the flags for top up/dn and top callers.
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
  // The files module has not begun, so cells 1 and 2 are still pending, while cells 3, 4 and 10 of
  // the users module are done.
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
  // A shorter name is set to the right of its field: six blanks before the six characters of
  // MY.CFG.
  EXPECT_EQ(console.lastShown->Text(kBoxLeft + 12, kBoxTop + 6, 12), "      MY.CFG");
}

TEST_F(RunGeneratorTest, GatesOfTheModules) {
  struct Case {
    const char* name;
    void (*set)(ConfigRecord&);
    std::string order;
    // From the left the cells are file list, top files, top up/dn, top callers, two for the scan
    // and the combined log, who yesterday, direct video, bar chart, birthdays, trim and backup. A
    // mark turns to done only if the work was really due: the combined log without the scan stays
    // pending.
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
         // Trimming starts the activity module and the chart is then drawn, so its path is checked
         // and may not be empty. The case of the chart alone needs none.
         c.BarChartPath.Set("BARCHART.BBS");
       },
       "activity", "ppppppppdpdp"},
      {"direct video alone", [](ConfigRecord& c) { c.DirectVideo = 1; }, "", "pppppppdpppp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, since the flags set by one would otherwise stay on in the next.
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
  // FileLister and TopFiles are missing from the flags below on purpose: the options have to
  // switch them on, and everything in the list off.
  ConfigRecord& c = bbs.config;
  for (uint8_t* flag :
       {&c.TopUpDn, &c.TopCallers, &c.ScanActivityLog, &c.CombinedLog, &c.WhoCalledYesterday,
        &c.DirectVideo, &c.RunBarChart, &c.BirthdayToday, &c.BackupLogs})
    *flag = 1;
  c.DaysToTrim = 9;
  // Every area is chosen in the configuration, so the check further down proves that the option
  // replaces the choice and does not add to it.
  c.AreasToProcess.fill(1);
  c.FileListPath.Set("C:\\BBS\\FILES.LST");
  c.TopFilesPath.Set("C:\\BBS\\TOP15");
  bbs.WriteConfig();

  ASSERT_EQ(Run({"/f=12", "/t"}), kExitDone);
  ASSERT_EQ(recorder.Order(), "files");
  const Call& files = recorder.calls[0];
  // The area in three digits takes the place of the extension, LST becoming 012; a name without
  // one, like TOP15, gets it appended.
  EXPECT_EQ(files.texts[2], "C:\\BBS\\FILES.012");
  EXPECT_EQ(files.texts[3], "C:\\BBS\\TOP15.012");
  EXPECT_EQ(files.numbers, (std::vector<int>{1, 1}));
  for (int a = 1; a <= 999; ++a) ASSERT_EQ(files.areas[a - 1], a == 12 ? 1 : 0) << a;
  // Direct video is switched off by the option, so cell 8 stays pending.
  EXPECT_EQ(Letters(Marks(*console.lastShown)), "ddpppppppppp");
  // The configuration says nine days; the option sets the trimming to 0, and the screen shows the
  // value in force.
  EXPECT_EQ(console.lastShown->Text(kBoxLeft + 26, kBoxTop + 10, 10), "\xF9 Trim   0");
  EXPECT_EQ(console.lastShown->At(kBoxLeft + 27, kBoxTop + 10).attr, 0x7F);
}

TEST_F(RunGeneratorTest, RefusedAreaNumbersShowTheUsageScreen) {
  bbs.WriteConfig();
  // No number, the values just outside 1 to 999 on either side, and no value at all.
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
  // The first number is TopFiles: /T without /F= does not switch it on, and the listing keeps both
  // its flag and its name.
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
    // The chart alone starts no module, and its path would not be checked; this flag makes the
    // activity module run.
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
  // The path is empty in both rounds, which is refused above as soon as the chart is due. Each
  // function takes away one of the two conditions for that.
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
  // The chart's path is still empty from the loop above. The listing needs a name of its own here,
  // because /F=1 makes the run write it.
  bbs.config.FileListPath.Set("FILES.LST");
  bbs.WriteConfig();
  // The first of the two runs above had who yesterday on and so left an activity call, which would
  // otherwise stand before "files" in the order.
  recorder.calls.clear();
  EXPECT_EQ(Run({"/F=1"}), kExitDone);
  EXPECT_EQ(recorder.Order(), "files");
}

TEST_F(RunGeneratorTest, JoinedPathsAreCutTo67Characters) {
  // The directory's last part alone has 67 characters, so the joined path is cut before it ever
  // gets to allusers.dat.
  bbs.userDataDir = bbs.dir / (std::string(67, 'u') + "/");
  bbs.WriteMakewild();
  bbs.config.TopUpDn = 1;
  // 65 characters and the five of VRNIX make 70. The cut at 67 keeps the first two letters of the
  // prefix, and no separator is put in between.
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
