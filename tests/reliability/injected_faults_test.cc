// The faults a test running as root cannot cause from outside (a read-only
// configuration file, an unwritable bulletin directory, a full disk under the
// configuration file), injected into the activity module as the run driver
// calls it on a sample BBS. Each stops the module with its error, and the
// records, logs and bulletins are as they were, or recoverable.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "common/config_record.h"
#include "common/text.h"
#include "generator/activity/process_activity_logs.h"
#include "generator/activity/scan/log_read_ahead.h"
#include "platform/io_error.h"
#include "tests/support/bbs_fixture.h"
#include "tests/support/sample_bbs.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using activity::ActivityJob;
using activity::ProcessActivityLogs;

using testing::SampleBbs;
using testing::Snapshot;

// As the run does it: the host's clock, the configuration opened once.
void RunActivityModule(const SampleBbs& bbs, testing::TestEnv& env) {
  const ConfigRecord c = bbs.Config();
  Screen screen;
  const RunContext run{env, HostEnv().Now()};
  ConfigFile config =
      ConfigFile::Open(env, bbs.ConfigPath(), Access::kReadWrite, ConfigLock::kNone);
  ActivityJob job;
  job.Search = config.ReadSearchData();
  job.LogDir = c.BbsDir.str();
  job.BulletinStem = c.NodeBulletinDir.str() + c.BulletinPrefix.str();
  job.WhoYestPath = c.WhoYestPath.str();
  job.Scan = IsSet(c.ScanActivityLog);
  job.Combined = IsSet(c.CombinedLog);
  job.WhoCalled = IsSet(c.WhoCalledYesterday);
  job.Backup = IsSet(c.BackupLogs);
  job.TrimDays = c.DaysToTrim;
  job.Nodes = c.NodesToProcess;
  const std::unique_ptr<activity::LogReadAhead> ahead =
      activity::StartLogReadAhead(run, config, job);
  ProcessActivityLogs(run, config, job, ahead.get(), screen);
}

TEST(InjectedFaults, ActivityModuleStopsAndLosesNothing) {
  struct Case {
    const char* what;
    FileOp op;
    int nth;
    int code;
    const char* pathContains;
    const char* failing;         // relative to the BBS
    std::set<int> trimmedNodes;  // logs trimmed, with the untrimmed one as backup
    std::set<int> writtenNodes;  // records rewritten
    std::vector<std::string> unchanged;
  };
  const Case cases[] = {
      // The configuration's one open, for reading and writing, is refused:
      // node 1's turn stops where its record would be read for writing.
      {"configuration read-only",
       FileOp::kOpen,
       1,
       dos_error::kAccessDenied,
       "VORNIXNT.CFG",
       "VORNIXNT.CFG",
       {},
       {},
       {"VORNIXNT.CFG", "Activity.001", "bulletins/VRNIX001.BBS"}},
      {"node bulletin directory unwritable",
       FileOp::kCreate,
       1,
       dos_error::kAccessDenied,
       "VRNIX002.BBS",
       "bulletins/VRNIX002.BBS",
       {1, 2},
       {1, 2},
       {"bulletins/VRNIX002.BBS", "bulletins/VRNIX000.BBS", "bulletins/WHOYEST.BBS"}},
      // A node bulletin is put in place while the next node's turn goes on:
      // node 2 is counted, trimmed and its bulletin written before the
      // failure stops the module, ahead of the all-nodes bulletins.
      {"node 1's bulletin not renamed",
       FileOp::kRename,
       1,
       dos_error::kDiskWrite,
       "VRNIX001.BBS",
       "bulletins/VRNIX001.BBS",
       {1, 2},
       {1, 2},
       {"bulletins/VRNIX001.BBS", "bulletins/VRNIX000.BBS", "bulletins/WHOYEST.BBS"}},
      // The record is written before the log is trimmed: nothing is trimmed.
      {"disk full under the configuration",
       FileOp::kWrite,
       1,
       dos_error::kDiskWrite,
       "VORNIXNT.CFG",
       "VORNIXNT.CFG",
       {},
       {},
       {"VORNIXNT.CFG", "Activity.001", "Activity.002", "bulletins/VRNIX001.BBS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleBbs bbs;
    bbs.PlantPreviousBulletins();
    const Snapshot before = bbs.Take();
    testing::TestEnv env;
    env.InjectFault(c.op, c.nth, c.code, c.pathContains);
    try {
      RunActivityModule(bbs, env);
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(e.path(), bbs.Root() + c.failing);
    }
    const Snapshot after = bbs.Take();
    for (const std::string& name : c.unchanged) {
      SCOPED_TRACE(name);
      EXPECT_EQ(after.at(name), before.at(name));
    }
    const std::string& was = before.at("VORNIXNT.CFG");
    const std::string& is = after.at("VORNIXNT.CFG");
    ASSERT_EQ(is.size(), was.size());
    EXPECT_EQ(is.substr(0, 3697), was.substr(0, 3697));
    for (int n = 1; n <= bbs.size.nodes; ++n) {
      SCOPED_TRACE("node " + std::to_string(n));
      const size_t at = testing::NodeRecordAt(n);
      if (c.writtenNodes.count(n)) {
        EXPECT_NE(is.substr(at, 220), was.substr(at, 220));
      } else {
        EXPECT_EQ(is.substr(at, 220), was.substr(at, 220));
      }
      const std::string log = "Activity." + PadLeft(n, 3, '0');
      const std::string backup = "ActivVRX." + PadLeft(n, 3, '0');
      if (c.trimmedNodes.count(n)) {
        EXPECT_EQ(after.at(backup), before.at(log));
      } else {
        EXPECT_EQ(after.at(log), before.at(log));
      }
    }
  }
}

}  // namespace
}  // namespace vornix
