// build/vornix on host names: the configuration named on the command line is
// the file typed, a name that matches several files in other letter cases
// stops the run before anything is touched, and a failed file operation says
// why and shows no control byte raw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "common/config_layout.h"
#include "common/exit_codes.h"
#include "tests/support/bbs_fixture.h"

namespace vornix {
namespace {

using testing::BbsFixture;
using testing::ProgramResult;
using testing::RunProgram;

const std::string kClosing = "\n   Thank you for Using Vornix - a product of Brellan BBS!\n";

ProgramResult Vornix(const BbsFixture& bbs, const std::vector<std::string>& args) {
  ProgramResult r = RunProgram("vornix", args, bbs.dir.path());
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  return r;
}

// test.cfg and TEST.CFG side by side: each name opens its own file. TEST.CFG
// points at a BBS directory that is not there, so a run on it fails.
TEST(HostFilesTest, TheConfigurationIsTheFileAsTyped) {
  BbsFixture bbs;
  bbs.WriteMakewild();
  bbs.WriteConfig("test.cfg");
  const ConfigRecord good = bbs.config;
  bbs.config.BbsDir.Set(bbs.dir / "nowhere/");
  bbs.WriteConfig("TEST.CFG");
  bbs.config = good;

  ProgramResult lower = Vornix(bbs, {"test.cfg"});
  EXPECT_EQ(lower.exitCode, kExitDone) << lower.err;
  EXPECT_EQ(lower.out, kClosing);

  ProgramResult upper = Vornix(bbs, {"TEST.CFG"});
  EXPECT_EQ(upper.exitCode, 3);
  EXPECT_EQ(upper.err.rfind(
                "Runtime error 3: path not found: " + (bbs.dir / "nowhere/makewild.dat") + "\n", 0),
            0u)
      << upper.err;
}

// /srv/bbs/VORNIXNT.CFG beside /srv/Bbs: the path typed is the one used, all of it.
TEST(HostFilesTest, AFullPathIsTakenAsTypedInEveryComponent) {
  BbsFixture bbs;
  bbs.WriteMakewild();
  bbs.WriteConfig("bbs/VORNIXNT.CFG");
  bbs.dir.MakeDir("Bbs");
  ProgramResult r = Vornix(bbs, {bbs.dir / "bbs/VORNIXNT.CFG"});
  EXPECT_EQ(r.exitCode, kExitDone) << r.out << r.err;
  EXPECT_EQ(r.out, kClosing);
}

// Node 1's log exists as activity.001 and as ACTIVITY.001, neither spelled as
// the program spells it (Activity.001): the run stops with both names and
// neither the logs nor the configuration change.
TEST(HostFilesTest, SeveralLogsInOtherCasesStopTheRunNamingThem) {
  BbsFixture bbs;
  bbs.WriteMakewild();
  bbs.config.ScanActivityLog = 1;
  bbs.config.DaysToTrim = 7;
  bbs.config.NodesToProcess[0] = 1;
  const std::string config = bbs.ConfigBytes() + std::string(kNodeStatsSize, '\0');
  bbs.dir.Write("VORNIXNT.CFG", config);
  const std::string log =
      "--------------------------------------------------------------------------------\r\n";
  bbs.dir.Write("bbs/activity.001", log);
  bbs.dir.Write("bbs/ACTIVITY.001", log + log);

  ProgramResult r = Vornix(bbs, {});
  EXPECT_EQ(r.exitCode, kExitBadConfig);
  EXPECT_EQ(r.err, "The name " + (bbs.dir / "bbs/Activity.001") +
                       " matches several entries that differ only in letter case: " +
                       (bbs.dir / "bbs/ACTIVITY.001") + ", " + (bbs.dir / "bbs/activity.001") +
                       "; none is picked: rename or remove all but one.\n");
  EXPECT_EQ(bbs.dir.Read("VORNIXNT.CFG"), config);
  EXPECT_EQ(bbs.dir.Read("bbs/activity.001"), log);
  EXPECT_EQ(bbs.dir.Read("bbs/ACTIVITY.001"), log + log);
}

TEST(HostFilesTest, ARunTimeErrorSaysWhyAfterItsLine) {
  unsetenv("VORNIX_DRIVE_C");
  struct Case {
    const char* what;
    std::function<void(BbsFixture&)> setUp;
    int exitCode;
    std::function<std::string(const BbsFixture&)> err;
  };
  const Case cases[] = {
      {"the file database is a directory",
       [](BbsFixture& bbs) {
         bbs.config.FileLister = 1;
         bbs.dir.MakeDir("files/allfiles.dat");
       },
       5,
       [](const BbsFixture& bbs) {
         return "Runtime error 5: file access denied: " + (bbs.dir / "files/allfiles.dat") +
                "\n  reason: is a directory\n";
       }},
      {"makewild.dat is short", [](BbsFixture& bbs) { bbs.WriteMakewild(100); }, 100,
       [](const BbsFixture& bbs) {
         return "Runtime error 100: disk read error: " + (bbs.dir / "bbs/makewild.dat") +
                "\n  reason: file is shorter than its record: 807 bytes at offset 0, the file "
                "ends at 100\n";
       }},
      {"a drive that is not mapped",
       [](BbsFixture& bbs) { bbs.config.BbsDir.Set("C:\\VORNIX-NO-SUCH-BBS\\"); }, 3,
       [](const BbsFixture&) {
         return std::string(
             "Runtime error 3: path not found: /VORNIX-NO-SUCH-BBS/makewild.dat\n"
             "  reason: /VORNIX-NO-SUCH-BBS does not exist\n"
             "  hint: C: is not mapped: set VORNIX_DRIVE_C to the directory that stands for "
             "drive C:\n");
       }},
      {"control bytes in the path",
       [](BbsFixture& bbs) { bbs.config.BbsDir.Set(bbs.dir / "x\x1b[2J\x1b]0;owned\x07/"); }, 3,
       [](const BbsFixture& bbs) {
         const std::string shown = bbs.dir / "x\\x1b[2J\\x1b]0;owned\\x07";
         return "Runtime error 3: path not found: " + shown + "/makewild.dat\n  reason: " + shown +
                " does not exist\n";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BbsFixture bbs;
    bbs.WriteMakewild();
    c.setUp(bbs);
    bbs.WriteConfig();
    ProgramResult r = Vornix(bbs, {});
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.err, c.err(bbs));
  }
}

}  // namespace
}  // namespace vornix
