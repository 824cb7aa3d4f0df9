// build/vornix end to end in plain mode (stdout is a file): exit codes,
// stdout and stderr exactly, and no escape sequence anywhere.
#include <gtest/gtest.h>

#include "tests/support/bbs_fixture.h"

namespace vornix {
namespace {

using testing::BbsFixture;
using testing::RunProgram;

// With every module off this is all of standard output. A run that stops on an error must not
// print it.
const std::string kClosing = "\n   Thank you for Using Vornix - a product of Brellan BBS!\n";

// The usage line gives the program's path under VORNIX_BIN_DIR, so the expected screen is
// assembled rather than kept as one literal. The std::string at the front makes each + a string
// concatenation.
std::string UsageText() {
  return std::string("\nVornix v4.1 - BBS Bulletin Generator - by Brellan BBS\n") +
         "   Help and updates: see the README shipped with Vornix.\n\n  Usage : " + VORNIX_BIN_DIR +
         "/vornix [config.cfg]\n\n\n";
}

class VornixTest : public ::testing::Test {
 protected:
  // Runs in the fixture's directory, so a relative name such as VORNIXNT.CFG is looked up there.
  // The escape check sits here to cover each run; it is an EXPECT because an ASSERT cannot be used
  // in a function that returns a value.
  testing::ProgramResult Vornix(const std::vector<std::string>& args) {
    testing::ProgramResult r = RunProgram("vornix", args, bbs.dir.path());
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    return r;
  }
  // GoogleTest builds a new fixture for each test, so settings changed in bbs.config do not carry
  // over. Set them before the configuration is written.
  BbsFixture bbs;
};

TEST_F(VornixTest, RefusalsShowTheUsageScreenAndExitWithOne) {
  // Both files are in place, so the arguments alone cause the refusals.
  bbs.WriteMakewild();
  bbs.WriteConfig();
  // The file exists, which shows that its name is refused and not its absence.
  bbs.dir.Write("notes.txt", "not a configuration");
  // After the screen, one line on standard error says what was refused;
  // "/?" asked for the screen and gets none.
  const std::string see = "; see vornix --help\n";
  // 0 and 1000 lie just outside the range 1 to 999. The area switch is echoed in capitals (/F=abc
  // comes back as /F=ABC), while file names and -- options keep their spelling.
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"/?"}, ""},
      {{"missing.cfg"}, "Configuration file missing.cfg: not found\n"},
      {{"notes.txt"}, "vornix: the configuration file's name must contain CFG: notes.txt" + see},
      {{"VORNIXNT.CFG", "/X"},
       "vornix: two or more arguments need /F=n or /T among them: VORNIXNT.CFG /X" + see},
      {{"a.cfg", "VORNIXNT.CFG"},
       "vornix: more than one configuration file: a.cfg VORNIXNT.CFG" + see},
      {{"--bogus"}, "vornix: unknown option --bogus" + see},
      {{"-h"}, "vornix: unknown option -h" + see},
      {{"VORNIXNT.CFG", "--bogus"}, "vornix: unknown option --bogus" + see},
      {{"--json"}, "vornix: --json needs a file name" + see},
      {{"--json="}, "vornix: --json needs a file name, not an empty one" + see},
      {{"--json", "a.json", "--json=b.json"}, "vornix: --json is given twice" + see},
      {{"/F=abc"}, "vornix: /F=ABC is not a file area (a number from 1 to 999)" + see},
      {{"/F=0"}, "vornix: /F=0 is not a file area (a number from 1 to 999)" + see},
      {{"/F=1000"}, "vornix: /F=1000 is not a file area (a number from 1 to 999)" + see},
      {{"/F="}, "vornix: /F= is not a file area (a number from 1 to 999)" + see},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    testing::ProgramResult r = Vornix(c.args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, UsageText());
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(VornixTest, NoConfigurationInTheCurrentDirectory) {
  testing::ProgramResult r = Vornix({});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, UsageText());
  EXPECT_EQ(r.err, "Configuration file VORNIXNT.CFG: not found\n");
}

// A configuration of version 4.0 with its node records: nothing is written
// into it at the places of this layout's records, and the sysop is told to
// upgrade it. A file too short for its main record is refused alike.
TEST_F(VornixTest, AConfigurationItDoesNotReadIsRefusedBeforeAnythingChanges) {
  bbs.WriteMakewild();
  bbs.dir.MakeDir("bulletins");
  // These settings would have the log read and trimmed and a bulletin written; with them off, the
  // unchanged files checked below would prove nothing.
  bbs.config.ScanActivityLog = 1;
  bbs.config.WhoCalledYesterday = 1;
  bbs.config.DaysToTrim = 1;
  bbs.config.NodesToProcess[0] = 1;
  const std::string log =
      std::string(80, '-') + "\r\n09:00 Caller [1] - Town at 2400 bps on 12/21/26\r\n";
  bbs.dir.Write("bbs/Activity.001", log);
  // The high byte of the version is the major number: 0x1b41 is 6977 and 0x1b is 27, and 1034 to
  // 1279 is 0x040A to 0x04FF, major 4. 450 does not follow this and is reported as 4.0. The last
  // case has an accepted version and is one byte short of 2497, so only its length can refuse it.
  struct Case {
    const char* what;
    uint16_t version;
    size_t size;
    std::string err;
  } cases[] = {
      {"version 4.0", 450, 3697 + 2 * 220,
       "The configuration file VORNIXNT.CFG is of version 4.0 (450), the layout before this one: "
       "run vornixupd on it first; nothing was changed.\n"},
      {"another version", 0x1b41, 3697 + 220,
       "The configuration file VORNIXNT.CFG is of version 27.6 (6977), which vornix does not read "
       "(it reads version 4.1, 1034 to 1279); nothing was changed.\n"},
      {"shorter than the main record", 1034, 2496,
       "The configuration file VORNIXNT.CFG holds 2496 bytes, fewer than its main record (2497); "
       "nothing was changed.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bbs.config.Version = c.version;
    // The filler is not zero, so zeros written over it would show in the comparison below. The
    // resize then sets the exact length the case asks for.
    std::string bytes = bbs.ConfigBytes() + std::string(2 * 220, '\x11');
    bytes.resize(c.size);
    bbs.dir.Write("VORNIXNT.CFG", bytes);
    testing::ProgramResult r = Vornix({});
    // Not the 1 of a refused argument, and no usage screen goes with it.
    EXPECT_EQ(r.exitCode, 78);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(bbs.dir.Read("VORNIXNT.CFG"), bytes);
    EXPECT_EQ(bbs.dir.Read("bbs/Activity.001"), log);
    EXPECT_FALSE(bbs.dir.Exists("bulletins/WHOYEST.BBS"));
  }
}

// After vornixupd the birthday path is empty: the run says so, in the
// editor's words, instead of failing on the first birthday.
TEST_F(VornixTest, AnEmptyBulletinPathIsNamedBeforeAnythingIsWritten) {
  bbs.WriteMakewild();
  bbs.dir.MakeDir("bulletins");
  // A module with no complaint against its path: its missing bulletin at the end shows that the
  // paths are checked before any module writes.
  bbs.config.TopUpDn = 1;
  bbs.config.WhoCalledYesterday = 1;
  bbs.config.BirthdayPath.Set("");
  bbs.config.WhoYestPath.Set(bbs.dir / "bulletins");
  bbs.WriteConfig();
  testing::ProgramResult r = Vornix({});
  EXPECT_EQ(r.exitCode, 78);
  EXPECT_EQ(r.out, "");
  // Both bad paths are reported in one run, a line for each; the check does not stop at the first.
  EXPECT_EQ(r.err, "Path\\Name for Birthdays is empty\nPath\\Name Who Yest names a directory: " +
                       (bbs.dir / "bulletins") + "\n");
  EXPECT_FALSE(bbs.dir.Exists("bulletins/TOPUPDN.BBS"));
}

TEST_F(VornixTest, AMissingMakewildStopsWithFileNotFound) {
  bbs.WriteConfig();
  testing::ProgramResult r = Vornix({});
  // The exit code is the number in the runtime error message.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Runtime error 2: file not found: " + (bbs.dir / "bbs/makewild.dat") + "\n");
}

TEST_F(VornixTest, EverythingOffIsACompleteRun) {
  bbs.WriteMakewild();
  bbs.WriteConfig("vornixnt.cfg");  // found whatever its letter case
  // /X is accepted alone, though it is refused beside a configuration name. The first element is
  // spelled out because it gives the list its element type.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"/X"}, {"/T"}, {"VORNIXNT.CFG"}, {bbs.dir / "vornixnt.cfg"}}) {
    SCOPED_TRACE(args.empty() ? "no arguments" : args[0]);
    testing::ProgramResult r = Vornix(args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kClosing);
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(VornixTest, ModuleFailureIsReportedWithItsNumber) {
  // The user module finds no allusers.dat.
  bbs.config.TopUpDn = 1;
  bbs.WriteMakewild();
  bbs.WriteConfig();
  testing::ProgramResult r = Vornix({});
  // The exact code is left open, but 1 is ruled out because it means refused arguments.
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.exitCode, 1);
  // rfind with position 0 matches only at the start, so nothing may come before the message.
  EXPECT_EQ(r.err.rfind("Runtime error ", 0), 0u) << r.err;
  EXPECT_EQ(r.out.find("Thank you"), std::string::npos);
}

}  // namespace
}  // namespace vornix
