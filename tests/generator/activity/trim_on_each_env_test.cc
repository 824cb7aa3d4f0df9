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
#include "tests/support/memory_env.h"
#include "tests/support/test_env.h"

namespace vornix::activity::trimming {
namespace {

const std::string kOlderBackup = "older backup\r\n";
const std::string kTrimmedMay = TrimmedText(MayLog(), MayCutoff());

// No lease: the memory's files cannot hold one, and no other process
// writes here.
TrimOptions Quick() {
  TrimOptions options;
  options.settle = std::chrono::milliseconds(2);
  options.useLeases = false;
  return options;
}

DirState Before() {
  return {{"ACTIVITY.001", MayLog()}, {"ACTIVVRX.001", kOlderBackup}};
}

DirState After(bool backup) {
  DirState state{{"ACTIVITY.001", kTrimmedMay}};
  if (backup) state["ACTIVVRX.001"] = MayLog();
  return state;
}

// A node's directory and the Env its files are reached through.
class Place {
 public:
  virtual ~Place() = default;
  virtual Env& env() = 0;
  virtual std::string Dir() const = 0;
  virtual void Write(const std::string& name, const std::string& bytes) = 0;
  virtual DirState State() = 0;
  // Appends bytes to a file, as the BBS would.
  void Append(const std::string& name, const std::string& bytes) {
    LiveFile file = env().OpenLive(Dir() + "/" + name, LiveAccess::kAppend);
    file.Write(bytes.data(), bytes.size());
    file.Close();
  }
  TrimFiles Files() const { return TrimFilesFor(Dir() + "/ACTIVITY.001"); }
  TrimResult Trim(Env& through, bool backup, const TrimOptions& options) const {
    TrimRequest request;
    request.files = Files();
    request.cutoff = MayCutoff();
    request.backup = backup;
    return TrimActivityLog(through, request, options);
  }
  TrimResult Trim(bool backup) { return Trim(env(), backup, Quick()); }
  RecoveryReport Recover() { return RecoverTrim(env(), Files(), Quick()); }
};

class HostPlace : public Place {
 public:
  Env& env() override { return host_; }
  std::string Dir() const override { return node_.dir().path(); }
  void Write(const std::string& name, const std::string& bytes) override {
    node_.Write(name, bytes);
  }
  DirState State() override { return node_.State(); }

 private:
  HostEnv host_;
  NodeDir node_;
};

class MemoryPlace : public Place {
 public:
  Env& env() override { return memory_; }
  std::string Dir() const override { return "/bbs/node1"; }
  void Write(const std::string& name, const std::string& bytes) override {
    memory_.Write(Dir() + "/" + name, bytes);
  }
  DirState State() override { return memory_.State(Dir()); }

 private:
  testing::MemoryEnv memory_;
};

class TrimOnEachEnvTest : public ::testing::TestWithParam<bool> {
 protected:
  // The node with its log and an older backup, on the host or in memory.
  std::unique_ptr<Place> Node() const {
    std::unique_ptr<Place> place;
    if (GetParam()) {
      place = std::make_unique<MemoryPlace>();
    } else {
      place = std::make_unique<HostPlace>();
    }
    place->Write("ACTIVITY.001", MayLog());
    place->Write("ACTIVVRX.001", kOlderBackup);
    return place;
  }

  // Recovery gives the state expected; a clean trim then trims.
  static void ExpectRecoveredAndTrimmable(Place& node, bool backup, const DirState& expected) {
    node.Recover();
    EXPECT_EQ(node.State(), expected);
    EXPECT_TRUE(node.Recover().lines.empty()) << "a second recovery finds nothing";
    EXPECT_EQ(node.Trim(backup).outcome, TrimOutcome::kTrimmed);
    DirState state = node.State();
    EXPECT_EQ(state["ACTIVITY.001"], kTrimmedMay);
    EXPECT_EQ(state.size(), backup ? 2u : 1u);
  }
};

TEST_P(TrimOnEachEnvTest, TrimsTheLogAndKeepsItsBackupWhenAsked) {
  for (bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "with backup" : "without backup");
    auto node = Node();
    EXPECT_EQ(node->Trim(backup).outcome, TrimOutcome::kTrimmed);
    EXPECT_EQ(node->State(), After(backup));
    EXPECT_TRUE(node->Recover().lines.empty());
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
        EXPECT_EQ(node->State(), Before());
      }
      ExpectRecoveredAndTrimmable(*node, backup, swapped ? After(backup) : Before());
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
      node->Recover();
      DirState state = node->State();
      EXPECT_TRUE(state == Before() || state == After(true));
      EXPECT_EQ(node->Trim(true).outcome, TrimOutcome::kTrimmed);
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
        DirState expected = After(true);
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
        node->Recover();
        EXPECT_EQ(node->State(), expected);
        if (!failed) break;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(HostAndMemory, TrimOnEachEnvTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "InMemory" : "OnTheHost");
                         });

}  // namespace
}  // namespace vornix::activity::trimming
