// A trim stopped at each of its steps (the process killed there, an error
// thrown there, a failed file operation at each count): the recovery leaves
// exactly the state before the trim or the state after it, with every
// call kept, and a clean trim afterwards ends in the trimmed log.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "generator/activity/trim/log_trimmer.h"
#include "generator/activity/trim/trim_note.h"
#include "generator/activity/trim/trim_recovery.h"
#include "generator/activity/trim/trim_text.h"
#include "platform/env.h"
#include "platform/io_error.h"
#include "tests/generator/activity/trim_fixture.h"
#include "tests/support/test_env.h"

namespace vornix::activity::trimming {
namespace {

// The host's files, for the recoveries that need no faults.
HostEnv host;

const std::string kTrimmedMay = TrimmedText(MayLog(), MayCutoff());

TrimOptions Quick() {
  TrimOptions options;
  options.settle = std::chrono::milliseconds(2);
  return options;
}

bool AfterTheSwap(TrimStep step) {
  return step >= TrimStep::kReplaced;
}

class StopPointsTest : public ::testing::Test {
 protected:
  // The node with its log and an older backup.
  static std::unique_ptr<NodeDir> Node() {
    auto node = std::make_unique<NodeDir>(MayLog());
    node->Write("ACTIVVRX.001", kOlderBackup);
    return node;
  }

  // Recovery gives the state before or after; a clean trim then trims.
  static void ExpectRecoveredAndTrimmable(const NodeDir& node, bool backup,
                                          const DirState& expected,
                                          const std::vector<std::string>& lines) {
    RecoveryReport report = RecoverTrim(host, node.Files(), Quick());
    EXPECT_EQ(node.State(), expected);
    EXPECT_EQ(report.lines, lines);
    EXPECT_TRUE(RecoverTrim(host, node.Files(), Quick()).lines.empty())
        << "a second recovery finds nothing";
    EXPECT_EQ(node.Trim(backup, Quick()).outcome, TrimOutcome::kTrimmed);
    EXPECT_EQ(node.Log(), kTrimmedMay);
    EXPECT_EQ(node.State().size(), backup ? 2u : 1u);
  }

  static std::vector<std::string> LinesAfterAStopAt(TrimStep step) {
    if (step == TrimStep::kLogChecked || step == TrimStep::kNoteRemoved) return {};
    if (AfterTheSwap(step)) return {"ACTIVITY.001: stopped trim finished"};
    return {"ACTIVITY.001: stopped trim undone"};
  }
};

TEST_F(StopPointsTest, KilledAtEachStep) {
  for (int k = 0; k < kTrimStepCount; ++k) {
    const TrimStep step = TrimStep(k);
    for (bool backup : {false, true}) {
      SCOPED_TRACE("step " + std::to_string(k) + (backup ? " with backup" : ""));
      auto node = Node();
      TrimOptions options = Quick();
      options.onStep = [step](TrimStep at) {
        if (at == step) raise(SIGKILL);
      };
      EXPECT_EQ(InChild([&] { return int(node->Trim(backup, options).outcome); }), 128 + SIGKILL);
      ExpectRecoveredAndTrimmable(*node, backup,
                                  AfterTheSwap(step) ? MayAfter(backup) : MayBefore(),
                                  LinesAfterAStopAt(step));
    }
  }
}

// An error at a step before the swap leaves nothing of the trim behind at
// once; after it the recovery finishes the trim.
TEST_F(StopPointsTest, ErrorAtEachStep) {
  for (int k = 0; k < kTrimStepCount; ++k) {
    const TrimStep step = TrimStep(k);
    for (bool backup : {false, true}) {
      SCOPED_TRACE("step " + std::to_string(k) + (backup ? " with backup" : ""));
      auto node = Node();
      TrimOptions options = Quick();
      options.onStep = [step](TrimStep at) {
        if (at == step) throw IoError(dos_error::kDiskWrite, "injected");
      };
      EXPECT_THROW(node->Trim(backup, options), IoError);
      if (!AfterTheSwap(step)) {
        EXPECT_EQ(node->State(), MayBefore());
      }
      std::vector<std::string> lines;
      if (AfterTheSwap(step) && step != TrimStep::kNoteRemoved) lines = LinesAfterAStopAt(step);
      ExpectRecoveredAndTrimmable(*node, backup,
                                  AfterTheSwap(step) ? MayAfter(backup) : MayBefore(), lines);
    }
  }
}

// Every file operation of the trim failing in turn, as a full disk or a
// denied rename would make it fail.
TEST_F(StopPointsTest, FailedFileOperationAtEachCount) {
  const FileOp ops[] = {FileOp::kOpen,  FileOp::kCreate, FileOp::kRead, FileOp::kWrite,
                        FileOp::kClose, FileOp::kRename, FileOp::kErase};
  int failures = 0;
  for (FileOp op : ops) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE("op " + std::to_string(int(op)) + " count " + std::to_string(n));
      auto node = Node();
      testing::TestEnv env;
      env.InjectFault(op, n, dos_error::kDiskWrite, node->dir().path());
      TrimOptions failing = Quick();
      bool failed = false;
      try {
        node->Trim(env, true, failing);
      } catch (const IoError&) {
        failed = true;
      }
      if (!failed) break;
      ++failures;
      RecoverTrim(host, node->Files(), Quick());
      DirState state = node->State();
      EXPECT_TRUE(state == MayBefore() || state == MayAfter(true));
      EXPECT_EQ(node->Trim(true, Quick()).outcome, TrimOutcome::kTrimmed);
      EXPECT_EQ(node->Log(), kTrimmedMay);
    }
  }
  EXPECT_GT(failures, 15);
}

// Appends bytes to a file by name, as the BBS would.
void AppendTo(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "ab");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The recovery itself stopped by a failed operation at each count: called
// again it still ends the trim, a call that reached the old file after the
// stop included.
TEST_F(StopPointsTest, RecoveryFailingAtEachCountIsRecoveredByTheNext) {
  const FileOp ops[] = {FileOp::kOpen,  FileOp::kCreate, FileOp::kRead,
                        FileOp::kWrite, FileOp::kRename, FileOp::kErase};
  const std::string late = NumberedCall("R", 1);
  for (TrimStep step : {TrimStep::kOldLinked, TrimStep::kReplaced, TrimStep::kBackupPlaced}) {
    for (FileOp op : ops) {
      for (int n = 1;; ++n) {
        SCOPED_TRACE("step " + std::to_string(int(step)) + " op " + std::to_string(int(op)) +
                     " count " + std::to_string(n));
        auto node = Node();
        TrimOptions options = Quick();
        options.onStep = [step](TrimStep at) {
          if (at == step) raise(SIGKILL);
        };
        InChild([&] { return int(node->Trim(true, options).outcome); });
        DirState expected = MayBefore();
        if (AfterTheSwap(step)) {
          // The old file is under its second name, or already the backup.
          AppendTo(node->dir() / (step == TrimStep::kReplaced ? "ACTIVVRO.001" : "ACTIVVRX.001"),
                   late);
          expected = MayAfter(true);
          expected["ACTIVITY.001"] += late;
          expected["ACTIVVRX.001"] += late;
        }
        testing::TestEnv env;
        env.InjectFault(op, n, dos_error::kDiskWrite, node->dir().path());
        TrimOptions failing = Quick();
        bool failed = false;
        try {
          RecoverTrim(env, node->Files(), failing);
        } catch (const IoError&) {
          failed = true;
        }
        RecoverTrim(host, node->Files(), Quick());
        EXPECT_EQ(node->State(), expected);
        if (!failed) break;
      }
    }
  }
}

// What reached the old file after a stop past the swap is carried into the
// log once. A piece the stopped trim had announced in its note was written
// whole or not at all; it is looked for past the size the note gives.
TEST_F(StopPointsTest, ACallThatReachedTheOldFileAfterTheStopIsCarriedOnce) {
  const std::string late = NumberedCall("T", 1);
  const std::string later = NumberedCall("T", 2);
  struct Case {
    const char* what;
    bool announced;
    std::string appended;  // to the log after the swap, before the recovery
    std::string log;
    std::vector<std::string> lines;
  };
  const std::string finished = "ACTIVITY.001: stopped trim finished";
  const Case cases[] = {
      {"not carried yet",
       false,
       "",
       kTrimmedMay + late,
       {"ACTIVITY.001: calls of a stopped trim added", finished}},
      {"announced, not written",
       true,
       "",
       kTrimmedMay + late,
       {"ACTIVITY.001: calls of a stopped trim added", finished}},
      {"announced and written", true, late, kTrimmedMay + late, {finished}},
      {"announced and written after a newer call",
       true,
       later + late,
       kTrimmedMay + later + late,
       {finished}},
      {"a newer call came first",
       false,
       later,
       kTrimmedMay + later + late,
       {"ACTIVITY.001: calls of a stopped trim added at its end", finished}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto node = Node();
    TrimOptions options = Quick();
    options.onStep = [](TrimStep at) {
      if (at == TrimStep::kReplaced) raise(SIGKILL);
    };
    InChild([&] { return int(node->Trim(true, options).outcome); });
    ASSERT_TRUE(node->Has("ACTIVVRO.001"));
    std::optional<TrimNote> note = DecodeTrimNote(node->Read("ACTIVVRJ.001"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->newSize, int64_t(kTrimmedMay.size()));
    AppendTo(node->dir() / "ACTIVVRO.001", late);
    AppendTo(node->dir() / "ACTIVITY.001", c.appended);
    if (c.announced) {
      note->carryFrom = note->copied;
      note->carryTo = note->copied + int64_t(late.size());
      node->Write("ACTIVVRJ.001", EncodeTrimNote(*note));
    }
    RecoveryReport report = RecoverTrim(host, node->Files(), Quick());
    EXPECT_EQ(report.lines, c.lines);
    EXPECT_EQ(node->State(),
              (DirState{{"ACTIVITY.001", c.log}, {"ACTIVVRX.001", MayLog() + late}}));
  }
}

// A trim stopped after the swap while the BBS had written part of a call to
// the old file: the recovery carries that part over byte for byte, and the
// rest the BBS writes to the log completes the call.
TEST_F(StopPointsTest, AHalfWrittenCallCarriedByTheRecoveryIsCompletedByItsRest) {
  const std::string call = NumberedCall("H", 1);
  for (size_t cut : {size_t(3), call.find("05/06/92") + 4, call.size() - 1}) {
    SCOPED_TRACE(cut);
    auto node = Node();
    TrimOptions options = Quick();
    options.onStep = [](TrimStep at) {
      if (at == TrimStep::kReplaced) raise(SIGKILL);
    };
    InChild([&] { return int(node->Trim(true, options).outcome); });
    ASSERT_TRUE(node->Has("ACTIVVRO.001"));
    AppendTo(node->dir() / "ACTIVVRO.001", call.substr(0, cut));
    RecoverTrim(host, node->Files(), Quick());
    AppendTo(node->dir() / "ACTIVITY.001", call.substr(cut));
    EXPECT_EQ(node->Log(), kTrimmedMay + call);
  }
}

}  // namespace
}  // namespace vornix::activity::trimming
