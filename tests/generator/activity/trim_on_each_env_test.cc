// The trim, its recovery and a stop at each step, run once on the host's
// files and once on files kept in memory (no lease, no other process): the
// trimmed text, the backup and the state after a fault at each step are the
// same on both, and nothing is lost.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "generator/activity/trim/log_trimmer.h"
#include "generator/activity/trim/trim_recovery.h"
#include "generator/activity/trim/trim_text.h"
#include "platform/env.h"
#include "platform/io_error.h"
#include "tests/generator/activity/trim_fixture.h"
#include "tests/generator/activity/trim_place.h"
#include "tests/support/test_env.h"

namespace vornix::activity::trimming {
namespace {

const std::string kTrimmedMay = TrimmedText(MayLog(), MayCutoff());

// No lease: the memory's files cannot hold one, and no other process
// writes here.
TrimOptions Quick() {
  TrimOptions options;
  options.settle = std::chrono::milliseconds(2);
  options.useLeases = false;
  return options;
}

// The trim and the recovery without faults, through the place's own Env.
TrimResult TrimThere(TrimPlace& node, bool backup) {
  return node.Trim(node.env(), backup, Quick());
}
RecoveryReport RecoverThere(TrimPlace& node) {
  return RecoverTrim(node.env(), node.Files(), Quick());
}

class TrimOnEachEnvTest : public ::testing::TestWithParam<bool> {
 protected:
  // The node with its log and an older backup, on the host or in memory.
  std::unique_ptr<TrimPlace> Node() const {
    std::unique_ptr<TrimPlace> place = MakeTrimPlace(GetParam());
    place->Write("ACTIVITY.001", MayLog());
    place->Write("ACTIVVRX.001", kOlderBackup);
    return place;
  }

  // Recovery gives the state expected; a clean trim then trims.
  static void ExpectRecoveredAndTrimmable(TrimPlace& node, bool backup, const DirState& expected) {
    RecoverThere(node);
    EXPECT_EQ(node.State(), expected);
    EXPECT_TRUE(RecoverThere(node).lines.empty()) << "a second recovery finds nothing";
    EXPECT_EQ(TrimThere(node, backup).outcome, TrimOutcome::kTrimmed);
    DirState state = node.State();
    EXPECT_EQ(state["ACTIVITY.001"], kTrimmedMay);
    EXPECT_EQ(state.size(), backup ? 2u : 1u);
  }
};

TEST_P(TrimOnEachEnvTest, TrimsTheLogAndKeepsItsBackupWhenAsked) {
  for (bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "with backup" : "without backup");
    auto node = Node();
    EXPECT_EQ(TrimThere(*node, backup).outcome, TrimOutcome::kTrimmed);
    EXPECT_EQ(node->State(), MayAfter(backup));
    EXPECT_TRUE(RecoverThere(*node).lines.empty());
  }
}

// What a trim leaves in the cases that need neither a lease nor another
// process: bytes after a Ctrl-Z carried over, leftovers of another trim in
// the way, the log replaced by another program while it was trimmed.
TEST_P(TrimOnEachEnvTest, WhatATrimLeaves) {
  const std::string tail =
      "\x1A"
      "after the end\r\n" +
      NumberedCall("Z", 1);
  const std::string oldOnly = LogText().Call("10:00", "04/30/92", "Old").text;
  struct Case {
    const char* what;
    DirState before;
    bool rotate;  // another program moves the log away and starts a new one
    TrimOutcome outcome;
    DirState after;
  };
  const Case cases[] = {
      {"a Ctrl-Z in the kept part",
       {{"ACTIVITY.001", MayLog() + tail}},
       false,
       TrimOutcome::kTrimmed,
       {{"ACTIVITY.001", kTrimmedMay + tail}, {"ACTIVVRX.001", MayLog() + tail}}},
      {"a Ctrl-Z in the dropped part",
       {{"ACTIVITY.001", oldOnly + tail}},
       false,
       TrimOutcome::kTrimmed,
       {{"ACTIVITY.001", tail}, {"ACTIVVRX.001", oldOnly + tail}}},
      {"a trimmed text nobody owns in the way",
       {{"ACTIVITY.001", MayLog()}, {"ACTIVVRN.001", "whose?"}},
       false,
       TrimOutcome::kLeftoverInTheWay,
       {{"ACTIVITY.001", MayLog()}, {"ACTIVVRN.001", "whose?"}}},
      {"the log rotated during the trim",
       {{"ACTIVITY.001", MayLog()}},
       true,
       TrimOutcome::kChangedMeanwhile,
       {{"ACTIVITY.001", "a new log\r\n"}, {"ROTATED", MayLog()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TrimPlace> node = MakeTrimPlace(GetParam());
    node->Make(c.before);
    TrimOptions options = Quick();
    TrimPlace& place = *node;
    if (c.rotate) {
      options.onStep = [&place](TrimStep at) {
        if (at != TrimStep::kOldLinked) return;
        place.env().ReplaceName(place.Dir() + "/ACTIVITY.001", place.Dir() + "/ROTATED");
        place.Write("ACTIVITY.001", "a new log\r\n");
      };
    }
    EXPECT_EQ(node->Trim(node->env(), true, options).outcome, c.outcome);
    EXPECT_EQ(node->State(), c.after);
  }
}

// An error thrown at each step: before the swap nothing of the trim is
// left; after it the recovery finishes the trim.
TEST_P(TrimOnEachEnvTest, ErrorAtEachStep) {
  for (int k = 0; k < kTrimStepCount; ++k) {
    const TrimStep step = TrimStep(k);
    if (step == TrimStep::kLeaseTaken) continue;  // a trim without leases takes none
    for (bool backup : {false, true}) {
      SCOPED_TRACE("step " + std::to_string(k) + (backup ? " with backup" : ""));
      auto node = Node();
      TrimOptions options = Quick();
      options.onStep = [step](TrimStep at) {
        if (at == step) throw IoError(dos_error::kDiskWrite, "injected");
      };
      EXPECT_THROW(node->Trim(node->env(), backup, options), IoError);
      const bool swapped = step >= TrimStep::kReplaced;
      if (!swapped) {
        EXPECT_EQ(node->State(), MayBefore());
      }
      ExpectRecoveredAndTrimmable(*node, backup, swapped ? MayAfter(backup) : MayBefore());
    }
  }
}

// Every file operation of the trim failing in turn, as a full disk or a
// denied rename would make it fail.
TEST_P(TrimOnEachEnvTest, FailedFileOperationAtEachCount) {
  const FileOp ops[] = {FileOp::kOpen,  FileOp::kCreate, FileOp::kRead, FileOp::kWrite,
                        FileOp::kClose, FileOp::kRename, FileOp::kErase};
  int failures = 0;
  for (FileOp op : ops) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE("op " + std::to_string(int(op)) + " count " + std::to_string(n));
      auto node = Node();
      testing::TestEnv env(node->env());
      env.InjectFault(op, n, dos_error::kDiskWrite, node->Dir());
      bool failed = false;
      try {
        node->Trim(env, true, Quick());
      } catch (const IoError&) {
        failed = true;
      }
      if (!failed) break;
      ++failures;
      RecoverThere(*node);
      DirState state = node->State();
      EXPECT_TRUE(state == MayBefore() || state == MayAfter(true));
      EXPECT_EQ(TrimThere(*node, true).outcome, TrimOutcome::kTrimmed);
      EXPECT_EQ(node->State()["ACTIVITY.001"], kTrimmedMay);
    }
  }
  EXPECT_GT(failures, 15);
}

// The recovery of a trim stopped after its swap, itself failing at each
// count: the next recovery still ends the trim, with a call that reached
// the old file after the stop.
TEST_P(TrimOnEachEnvTest, RecoveryFailingAtEachCountIsRecoveredByTheNext) {
  const FileOp ops[] = {FileOp::kOpen,  FileOp::kCreate, FileOp::kRead,
                        FileOp::kWrite, FileOp::kRename, FileOp::kErase};
  const std::string late = NumberedCall("R", 1);
  for (TrimStep step : {TrimStep::kReplaced, TrimStep::kBackupPlaced}) {
    for (FileOp op : ops) {
      for (int n = 1;; ++n) {
        SCOPED_TRACE("step " + std::to_string(int(step)) + " op " + std::to_string(int(op)) +
                     " count " + std::to_string(n));
        auto node = Node();
        TrimOptions options = Quick();
        options.onStep = [step](TrimStep at) {
          if (at == step) throw IoError(dos_error::kDiskWrite, "stopped");
        };
        EXPECT_THROW(node->Trim(node->env(), true, options), IoError);
        // The old file is under its second name, or already the backup.
        node->Append(step == TrimStep::kReplaced ? "ACTIVVRO.001" : "ACTIVVRX.001", late);
        DirState expected = MayAfter(true);
        expected["ACTIVITY.001"] += late;
        expected["ACTIVVRX.001"] += late;
        testing::TestEnv env(node->env());
        env.InjectFault(op, n, dos_error::kDiskWrite, node->Dir());
        bool failed = false;
        try {
          RecoverTrim(env, node->Files(), Quick());
        } catch (const IoError&) {
          failed = true;
        }
        RecoverThere(*node);
        EXPECT_EQ(node->State(), expected);
        if (!failed) break;
      }
    }
  }
}

// The memory's files stand in for the host's only if the trim does the
// same there: the same operations on the same names, in the same order.
TEST(TrimInMemoryTest, MakesTheOperationsItMakesOnTheHost) {
  for (bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "with backup" : "without backup");
    std::vector<std::vector<testing::TestEnv::Operation>> made;
    for (bool inMemory : {false, true}) {
      std::unique_ptr<TrimPlace> node = MakeTrimPlace(inMemory);
      node->Write("ACTIVITY.001", MayLog());
      node->Write("ACTIVVRX.001", kOlderBackup);
      testing::TestEnv env(node->env());
      env.RecordOperations();
      EXPECT_EQ(node->Trim(env, backup, Quick()).outcome, TrimOutcome::kTrimmed);
      std::vector<testing::TestEnv::Operation> ops;
      for (testing::TestEnv::Operation op : env.Recorded()) {
        if (op.hostPath.starts_with(node->Dir())) op.hostPath.erase(0, node->Dir().size());
        ops.push_back(op);
      }
      made.push_back(ops);
    }
    EXPECT_FALSE(made[0].empty());
    EXPECT_EQ(made[0], made[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(HostAndMemory, TrimOnEachEnvTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return PlaceName(info.param);
                         });

}  // namespace
}  // namespace vornix::activity::trimming
