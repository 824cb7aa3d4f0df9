// Failed file operations in whole runs of vornix and vornixupd on a sample
// BBS: each run stops with one "Runtime error N: ...: path" line and exit
// code N, and afterwards the configuration file, the activity logs and the
// bulletins not yet reached are as they were, or the untrimmed log is there
// for the next run to recover under the trimming's names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "common/config_record.h"
#include "common/text.h"
#include "platform/config_file.h"
#include "tests/support/bbs_fixture.h"
#include "tests/support/sample_bbs.h"
#include "tests/support/unprivileged.h"

namespace vornix {
namespace {

using testing::LimitedResult;
using testing::SampleBbs;
using testing::SampleSize;
using testing::Snapshot;

std::string LogName(int node) {
  return "Activity." + PadLeft(node, 3, '0');
}
std::string TrimName(int node) {
  return "ActivVRX." + PadLeft(node, 3, '0');
}
// The old log's second name while the trimmed text takes its place.
std::string OldLogName(int node) {
  return "ActivVRO." + PadLeft(node, 3, '0');
}

// The byte range of node n's statistics record in the configuration file.
std::string RecordOf(const std::string& config, int node) {
  return config.substr(testing::NodeRecordAt(node), 220);
}

// What every failed run must leave: the configuration's head and size as
// they were, records changed only for the nodes in changedNodes, and each
// log's untrimmed text under its own name, as the backup or as the old log's
// second name.
void ExpectNothingLost(const SampleBbs& bbs, const Snapshot& before, const Snapshot& after,
                       const std::set<int>& changedNodes = {}) {
  const std::string& was = before.at("VORNIXNT.CFG");
  const std::string& is = after.at("VORNIXNT.CFG");
  ASSERT_EQ(is.size(), was.size());
  EXPECT_EQ(is.substr(0, 3697), was.substr(0, 3697));
  for (int n = 1; n <= bbs.size.nodes; ++n) {
    SCOPED_TRACE("node " + std::to_string(n));
    if (!changedNodes.count(n)) {
      EXPECT_EQ(RecordOf(is, n), RecordOf(was, n));
    }
    if (!before.count(LogName(n))) continue;
    const std::string& log = before.at(LogName(n));
    bool kept = false;
    for (const std::string& name : {LogName(n), TrimName(n), OldLogName(n)}) {
      kept |= after.count(name) && after.at(name) == log;
    }
    EXPECT_TRUE(kept) << "the untrimmed log is nowhere";
  }
}

void ExpectUnchanged(const Snapshot& before, const Snapshot& after,
                     const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(after.count(name));
    EXPECT_EQ(after.at(name), before.at(name));
  }
}

void ExpectStopped(const LimitedResult& r, int code, const std::string& hostPath,
                   const std::string& reason = {}) {
  ASSERT_FALSE(r.timedOut);
  EXPECT_FALSE(testing::SanitizerReported(r.err)) << r.err;
  EXPECT_EQ(r.exitCode, code);
  EXPECT_EQ(r.err, testing::ErrorLine(code, hostPath, reason));
}

// A bulletin whose directory is missing (or is a file) is refused before
// the run changes anything, naming the setting as the editor shows it: no
// call is counted into nowhere, no log is trimmed, no bulletin is replaced.
TEST(RunFaults, BulletinDirectoryMissing) {
  struct Case {
    std::function<Text<67>&(ConfigRecord&)> field;
    const char* path;     // relative to the BBS; "missing/" does not exist
    const char* problem;  // after the setting's caption and ": "
  };
  const Case cases[] = {
      {[](ConfigRecord& c) -> Text<67>& { return c.TopUpDnPath; }, "missing/TOPUPDN.BBS",
       "Path\\Name Top ul/dl: the directory @missing does not exist"},
      {[](ConfigRecord& c) -> Text<67>& { return c.TopCallsPath; }, "missing/TOPCALLS.BBS",
       "Path\\Name Top Calls: the directory @missing does not exist"},
      {[](ConfigRecord& c) -> Text<67>& { return c.NodeBulletinDir; }, "missing/",
       "Path for Activity.xxx: the directory @missing does not exist"},
      {[](ConfigRecord& c) -> Text<67>& { return c.WhoYestPath; }, "makewild.dat/WHOYEST.BBS",
       "Path\\Name Who Yest: @makewild.dat is a file, not a directory"},
      {[](ConfigRecord& c) -> Text<67>& { return c.FileListPath; }, "missing/FILES.LST",
       "Path\\Name File list: the directory @missing does not exist"},
      {[](ConfigRecord& c) -> Text<67>& { return c.TopFilesPath; }, "missing/TOP15.BBS",
       "Path\\Name Top 15 Files: the directory @missing does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SampleBbs bbs;
    bbs.PlantPreviousBulletins();
    ConfigRecord config = bbs.Config();
    c.field(config).Set(bbs.Root() + c.path);
    bbs.SetConfig(config);
    const Snapshot before = bbs.Take();

    LimitedResult r = bbs.RunVornix();
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 78);
    std::string problem = c.problem;
    problem.replace(problem.find('@'), 1, bbs.Root());
    EXPECT_EQ(r.err, problem + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(bbs.Take(), before);
    // --check finds it with the same words: one check answers both.
    LimitedResult check = testing::RunLimited("vornix", {"--check", "--quiet"}, bbs.dir.path());
    EXPECT_EQ(check.exitCode, 78);
    EXPECT_EQ(check.out, problem + "\n");
  }
}

// Root may write anywhere, so only another user sees these refusals.
// Each place a run writes that this user may not write stops the run before
// it changes anything, every setting that points there named.
TEST(RunFaultsUnprivileged, UnwritablePlacesAreRefusedBeforeAnythingChanges) {
  VORNIX_SKIP_AS_ROOT();
  struct Case {
    const char* what;
    const char* directory;  // made read-only, relative to the BBS
    std::vector<std::string> args;
    std::vector<std::string> problems;  // '@' stands for the BBS directory
  } cases[] = {
      {"the bulletins' directory",
       "bulletins",
       {},
       {"Path\\Name Top ul/dl", "Path\\Name Top Calls", "Path\\Name for Birthdays",
        "Path for Activity.xxx", "Path\\Name Who Yest", "Path\\Name of BarChart",
        "Path\\Name File list", "Path\\Name Top 15 Files"}},
      {"the BBS directory, where the trimming writes",
       "",
       {},
       {"Path for Makewild.dat: the directory @ is not writable, so the logs cannot be trimmed"}},
      {"the directory of the JSON document",
       "site",
       {"--json", "site/today.json"},
       {"--json: the directory site is not writable"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleBbs bbs;
    bbs.PlantPreviousBulletins();
    bbs.dir.MakeDir("site");
    const Snapshot before = bbs.Take();
    const std::string readOnly =
        std::string(c.directory).empty() ? bbs.dir.path() : bbs.dir / c.directory;
    chmod(readOnly.c_str(), 0555);
    LimitedResult r = testing::RunLimited("vornix", c.args, bbs.dir.path());
    chmod(readOnly.c_str(), 0755);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 78);
    std::string expected;
    for (std::string line : c.problems) {
      if (line.find(':') == std::string::npos) {
        line += ": the directory " + (bbs.dir / "bulletins") + " is not writable";
      }
      if (const size_t at = line.find('@'); at != std::string::npos) {
        line.replace(at, 1, bbs.dir.path());
      }
      expected += line + "\n";
    }
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(bbs.Take(), before);
  }
}

// The log scan writes each node's record into the configuration file: a
// read-only one is refused before the run changes anything, as --check says.
TEST(RunFaultsUnprivileged, ConfigurationReadOnlyWhileRecordsMustBeWritten) {
  VORNIX_SKIP_AS_ROOT();
  SampleBbs bbs;
  bbs.PlantPreviousBulletins();
  const Snapshot before = bbs.Take();
  chmod(bbs.ConfigPath().c_str(), 0444);
  LimitedResult r = bbs.RunVornix();
  // The run uses the default name, in the current directory.
  const std::string problem =
      "the configuration file VORNIXNT.CFG is not writable: a run cannot write the node "
      "statistics\n";
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 78);
  EXPECT_EQ(r.err, problem);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(bbs.Take(), before);
  LimitedResult check = testing::RunLimited("vornix", {"--check", "--quiet"}, bbs.dir.path());
  EXPECT_EQ(check.exitCode, 78);
  EXPECT_EQ(check.out, problem);
  chmod(bbs.ConfigPath().c_str(), 0644);
  EXPECT_EQ(bbs.Take(), before);
}

// Two runs at once on one configuration (two cron jobs, or one while a run
// still goes on): the second is refused before it changes anything, with a
// line naming the file and who holds it.
TEST(RunFaults, ASecondRunOnTheSameConfigurationIsRefused) {
  SampleBbs bbs;
  bbs.PlantPreviousBulletins();
  const Snapshot before = bbs.Take();
  // This test process holds the lock, as the first run would.
  ConfigFile first = ConfigFile::Open(bbs.ConfigPath(), Access::kReadWrite, ConfigLock::kExclusive);
  LimitedResult r = bbs.RunVornix();
  first.Close();
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 75);
  std::ifstream comm("/proc/self/comm");
  std::string self;
  std::getline(comm, self);
  EXPECT_EQ(r.err, "The configuration file VORNIXNT.CFG is in use by another program (" + self +
                       ", process " + std::to_string(getpid()) + "); nothing was changed.\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(bbs.Take(), before);

  // Once the first run has ended, the next one runs.
  EXPECT_EQ(bbs.RunVornix().exitCode, 0);
  EXPECT_NE(bbs.Take(), before);
}

// The directory search finds node 2's log, but its open fails: a link to a
// file that has gone away behaves exactly like a log deleted in between.
TEST(RunFaults, LogVanishesBetweenSearchAndOpen) {
  SampleBbs bbs;
  bbs.PlantPreviousBulletins();
  ASSERT_EQ(unlink((bbs.dir / "Activity.002").c_str()), 0);
  ASSERT_EQ(symlink("gone.002", (bbs.dir / "Activity.002").c_str()), 0);
  const Snapshot before = bbs.Take();
  LimitedResult r = bbs.RunVornix();
  ExpectStopped(r, 2, bbs.Root() + "Activity.002");
  const Snapshot after = bbs.Take();
  ExpectNothingLost(bbs, before, after, {1});
  ExpectUnchanged(before, after,
                  {"bulletins/VRNIX002.BBS", "bulletins/WHOYEST.BBS", "bulletins/FILES.LST"});
}

// A file size limit below the trimmed log's size: the trimmed text cannot be
// written, as on a full disk. The node's record was written before (counted
// before cut), the log is untouched and nothing of the trim is left; the
// next run counts no call twice and trims.
TEST(RunFaults, DiskFullWhileTrimming) {
  SampleSize size;
  size.callsPerNode = 400;
  SampleBbs bbs(size);
  bbs.PlantPreviousBulletins();
  const Snapshot before = bbs.Take();
  const int64_t limit = 24 * 1024;
  ASSERT_GT(before.at("Activity.001").size(), 2 * limit);
  LimitedResult r = bbs.RunVornix({60, limit});
  ExpectStopped(r, 101, bbs.Root() + "ActivVRN.001", "file too large");
  const Snapshot after = bbs.Take();
  ExpectNothingLost(bbs, before, after, {1});
  ExpectUnchanged(
      before, after,
      {"Activity.001", "Activity.002", "bulletins/VRNIX001.BBS", "bulletins/WHOYEST.BBS"});
  for (const char* leftover : {"ActivVRN.001", "ActivVRO.001", "ActivVRJ.001"}) {
    EXPECT_FALSE(after.count(leftover)) << leftover;
  }

  // The same BBS run without the limit ends in the same records as the run
  // without a stop.
  SampleBbs uninterrupted(size);
  ASSERT_EQ(uninterrupted.RunVornix().exitCode, 0);
  ASSERT_EQ(bbs.RunVornix().exitCode, 0);
  const std::string config = bbs.Take().at("VORNIXNT.CFG");
  const std::string expected = uninterrupted.Take().at("VORNIXNT.CFG");
  for (int n = 1; n <= size.nodes; ++n) {
    SCOPED_TRACE("node " + std::to_string(n));
    EXPECT_EQ(RecordOf(config, n), RecordOf(expected, n));
  }
}

// A name the trimming needs is taken by a directory: the log stays as it is
// for this run (one line says so) and the run completes; a directory left
// under the swap name of earlier versions is no longer in the way.
TEST(RunFaults, TrimmingNameTakenByADirectory) {
  struct Case {
    const char* name;
    bool trimmed;
    const char* line;
  };
  const Case cases[] = {
      {"ActivVRN.001", false, "Activity.001 has leftovers: not trimmed"},
      {"ActivVRX.001", false, "Activity.001 has leftovers: not trimmed"},
      {"Activity.TMP", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleBbs bbs;
    bbs.PlantPreviousBulletins();
    bbs.dir.MakeDir(c.name);
    const Snapshot before = bbs.Take();
    LimitedResult r = bbs.RunVornix();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    if (c.line) {
      EXPECT_EQ(r.err, std::string(c.line) + "\n");
    }
    const Snapshot after = bbs.Take();
    ExpectNothingLost(bbs, before, after, {1, 2});
    EXPECT_EQ(after.at("Activity.001") == before.at("Activity.001"), !c.trimmed);
    EXPECT_TRUE(bbs.dir.Exists(c.name));
    if (c.line) {
      // It waits for the sysop: cron mail from --quiet tells of it.
      LimitedResult quiet = testing::RunLimited("vornix", {"--quiet"}, bbs.dir.path());
      EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
      EXPECT_EQ(quiet.out, "");
      EXPECT_EQ(quiet.err, std::string(c.line) + "\n");
    }
  }
}

// vornixupd converting a file from another directory: the old file has moved
// to the backup name when the new file's name turns out to be taken in the
// current directory. Both texts are there to recover.
// The upgrade renames only beside the old file: a file of the new file's
// name in the directory it is run from is neither in its way nor touched.
TEST(UpgradeFaults, AFileOfTheNameWhereItIsRunFromIsLeftAlone) {
  testing::TempDir dir;
  dir.MakeDir("old");
  std::string old(2108 + 1200 + 2 * 220, '\0');  // a 4.0 file: a shorter main record
  old[0] = char(450 & 0xFF);
  old[1] = char(450 >> 8);
  old[2] = 1;
  dir.Write("old/MAIN.CFG", old);
  dir.Write("MAIN.CFG", "someone else's file\r\n");
  LimitedResult r = testing::RunLimited("vornixupd", {"old/MAIN.CFG"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dir.Read("old/MAIN.OLD"), old);
  EXPECT_EQ(dir.Read("old/MAIN.CFG").size(), 3697u + 2 * 220);
  EXPECT_EQ(dir.Read("MAIN.CFG"), "someone else's file\r\n");
  EXPECT_FALSE(dir.Exists("vornixnt.tmp"));
  EXPECT_FALSE(dir.Exists("old/vornixnt.tmp"));
  EXPECT_FALSE(dir.Exists("MAIN.OLD"));
}

TEST(UpgradeFaults, TemporaryFileCannotBeCreated) {
  testing::TempDir dir;
  std::string old(2108 + 1200, '\0');
  old[0] = char(450 & 0xFF);
  old[1] = char(450 >> 8);
  dir.Write("VORNIXNT.CFG", old);
  dir.MakeDir("vornixnt.tmp");
  LimitedResult r = testing::RunLimited("vornixupd", {}, dir.path());
  EXPECT_EQ(r.exitCode, 5);
  // What is in the way is named, and never removed.
  EXPECT_EQ(r.err, testing::ErrorLine(5, "vornixnt.tmp", "is a directory") +
                       "  hint: nothing was changed, VORNIXNT.CFG is the old file; remove the "
                       "leftover vornixnt.tmp; run vornixupd again once the cause is mended\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "vornixnt.tmp"));
  EXPECT_EQ(dir.Read("VORNIXNT.CFG"), old);
  EXPECT_FALSE(dir.Exists("VORNIXNT.OLD"));
}

}  // namespace
}  // namespace vornix
