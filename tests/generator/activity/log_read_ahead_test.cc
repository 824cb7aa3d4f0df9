// The logs read ahead on other threads: the module's files come out as when
// the nodes are read in turn, a read that fails stops the run at its node's
// turn, and a log that a recovery changes is read again.
#include "generator/activity/scan/log_read_ahead.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/config_layout.h"
#include "generator/activity/scan/caller_list.h"
#include "generator/activity/scan/node_log.h"
#include "generator/activity/trim/log_trimmer.h"
#include "generator/activity/trim/trim_text.h"
#include "platform/env.h"
#include "platform/io_error.h"
#include "tests/generator/activity/activity_fixture.h"
#include "tests/generator/activity/trim_fixture.h"

namespace vornix::activity {
namespace {

// The host's files, for the trims that need no faults.
HostEnv host;

using testing::ActivityBbs;
using testing::Header;
using testing::kSeparator;
using testing::LogText;
using testing::RunOptions;

// Node n's log: a call of 20 December (older than a one-day cutoff on the
// 22nd), then n calls on the 21st, one of them in the same minute on every
// node.
std::string NodeLog(int n) {
  std::vector<std::string> lines = {
      kSeparator, Header("10:00", "Old Caller", "Town", "2400", "12/20/26"), "Logoff", kSeparator};
  for (int i = 0; i < n; ++i) {
    lines.push_back(Header("1" + std::to_string(i) + ":0" + std::to_string(n),
                           "Caller " + std::to_string(n) + "/" + std::to_string(i), "Town", "14400",
                           "12/21/26"));
    lines.push_back("Zmodem download (CPS = 1650)");
    lines.push_back(kSeparator);
  }
  lines.push_back(Header("19:30", "Same Minute " + std::to_string(n), "Town", "2400", "12/21/26"));
  lines.push_back(kSeparator);
  return LogText(lines);
}

RunOptions Everything() {
  RunOptions o;
  o.combined = true;
  o.backup = true;
  o.barChart = true;
  o.trimDays = 1;
  o.nodes = {1, 2, 3, 4};
  return o;
}

void WriteNodes(ActivityBbs& bbs) {
  bbs.WriteConfig();
  for (int n = 1; n <= 4; ++n) bbs.WriteLog(n, NodeLog(n));
}

TEST(LogReadAheadTest, FilesAndLinesAreTheSameOnAnyNumberOfThreads) {
  ActivityBbs inTurn;
  WriteNodes(inTurn);
  inTurn.env.SetThreads(1);
  const std::vector<std::string> lines = inTurn.Run(Everything());
  const trimming::DirState want = trimming::StateOf(inTurn.dir.path());
  for (unsigned threads : {2u, 3u, 8u}) {
    ActivityBbs ahead;
    WriteNodes(ahead);
    ahead.env.SetThreads(threads);
    EXPECT_EQ(ahead.Run(Everything()), lines) << threads;
    EXPECT_EQ(trimming::StateOf(ahead.dir.path()), want) << threads;
  }
}

TEST(LogReadAheadTest, AFailedReadStopsTheRunAtItsNodesTurn) {
  ActivityBbs bbs;
  WriteNodes(bbs);
  bbs.env.SetThreads(4);
  const std::string config = bbs.ConfigBytes();
  bbs.env.InjectFault(FileOp::kRead, 1, dos_error::kDiskRead, "Activity.003");
  EXPECT_THROW(bbs.Run(Everything()), IoError);
  // Nodes 1 and 2 had their turns: counted and trimmed; 3 and 4 did not.
  EXPECT_NE(bbs.Record(2).LastStamp, 0u);
  EXPECT_TRUE(bbs.dir.Exists("ActivVRX.002"));
  EXPECT_EQ(bbs.ConfigBytes().substr(size_t(NodeStatsOffset(3))),
            config.substr(size_t(NodeStatsOffset(3))));
  EXPECT_EQ(bbs.dir.Read("Activity.003"), NodeLog(3));
  EXPECT_EQ(bbs.dir.Read("Activity.004"), NodeLog(4));
  EXPECT_FALSE(bbs.dir.Exists("ActivVRX.003"));
}

// A trim stopped just after the swap, and a call that reached the old log
// meanwhile: the recovery at the node's turn appends it to the log that was
// read ahead, which is then read again, so the call is counted and listed.
TEST(LogReadAheadTest, ALogTheRecoveryChangesIsReadAgain) {
  ActivityBbs bbs;
  bbs.WriteConfig();
  bbs.WriteLog(1, NodeLog(2));
  TrimRequest request;
  request.files = TrimFilesFor(bbs.LogDir() + "Activity.001");
  request.cutoff = CutoffStamp({2026, 12, 21});
  TrimOptions stop;
  stop.onStep = [](TrimStep step) {
    if (step == TrimStep::kReplaced) throw std::runtime_error("stopped");
  };
  EXPECT_THROW(TrimActivityLog(host, request, stop), std::runtime_error);
  ASSERT_TRUE(bbs.dir.Exists("ActivVRJ.001"));
  std::ofstream(bbs.dir / "ActivVRO.001", std::ios::app | std::ios::binary)
      << LogText({Header("20:00", "Meanwhile", "Town", "14400", "12/21/26"), kSeparator});

  RunOptions o;
  bbs.env.SetThreads(4);
  const std::vector<std::string> lines = bbs.Run(o);
  EXPECT_EQ(lines, (std::vector<std::string>{"Processing Node 001",
                                             "Activity.001: calls of a stopped trim added",
                                             "Activity.001: stopped trim finished"}));
  const std::vector<std::string> rows = bbs.WhoCalledRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_NE(rows.back().find("Meanwhile"), std::string::npos) << rows.back();
}

// The log read ahead is replaced by another file before the node's turn (a
// BBS that rotates its log, say): the turn counts, lists and trims the file
// it finds, and nothing of the one that was read ahead.
TEST(LogReadAheadTest, ALogReplacedAfterItWasReadAheadIsReadAgain) {
  ActivityBbs bbs;
  bbs.WriteConfig();
  bbs.WriteLog(1, LogText({kSeparator, Header("10:00", "Read Ahead", "Town", "14400", "12/21/26"),
                           kSeparator, Header("11:00", "Read Ahead", "Town", "14400", "12/21/26"),
                           kSeparator}));
  const std::string replacement =
      LogText({kSeparator, Header("09:00", "Gone Caller", "Town", "2400", "12/20/26"), kSeparator,
               Header("12:00", "Found Caller", "Town", "2400", "12/21/26"), kSeparator});
  bbs.env.SetThreads(2);
  RunOptions o;
  o.trimDays = 1;
  const RunContext run{bbs.env, o.now};
  ConfigFile config =
      ConfigFile::Open(bbs.env, bbs.ConfigName(), Access::kReadWrite, ConfigLock::kNone);
  const ActivityJob job = bbs.Job(o, config);
  const std::unique_ptr<LogReadAhead> ahead = StartLogReadAhead(run, config, job);
  ASSERT_NE(ahead, nullptr);
  NodeRead* read = ahead->Take(1);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->Callers.size(), 2u);

  bbs.dir.Write("Activity.new", replacement);
  ASSERT_EQ(std::rename((bbs.dir / "Activity.new").c_str(), (bbs.dir / "Activity.001").c_str()), 0);
  CallerList callers;
  Screen screen;
  const NodeTurn turn = ProcessNodeLog(run, config, job, LogSearch(job.Search), 1,
                                       bbs.LogDir() + "Activity.001", callers, screen, read);
  config.Close();

  // Both calls of the new file are new: 2400 bps is the first speed, 14400 the second.
  EXPECT_EQ(turn.NewCalls.BaudCalls[0], 2);
  EXPECT_EQ(turn.NewCalls.BaudCalls[1], 0);
  EXPECT_EQ(bbs.Record(1).BaudCalls[0], 2);
  EXPECT_EQ(bbs.Record(1).BaudCalls[1], 0);
  std::vector<std::string> names;
  for (size_t i = 0; i < callers.size(); ++i)
    names.push_back(callers.at(i).second.CallerName.str());
  EXPECT_EQ(names, (std::vector<std::string>{"Gone Caller", "Found Caller"}));
  // Trimmed as found: the call of the 20th goes, the one of the 21st stays.
  EXPECT_EQ(bbs.dir.Read("Activity.001"),
            LogText({std::string(80, '-'),
                     Header("12:00", "Found Caller", "Town", "2400", "12/21/26"), kSeparator}));
}

}  // namespace
}  // namespace vornix::activity
