// The activity module stopped at every file operation of a run (each open,
// create, read, write, sync, close, link, rename and removal in turn, on the
// records, the logs, the trimming's names and the bulletins), by an error or
// by SIGKILL, and then run again cleanly: the clean run must end in exactly
// the files a run without a stop leaves, up to what the stop decided for
// good. A node whose record was written before the stop has had its calls
// counted: the clean run counts nothing new for it (its bulletin shows this
// run's figures as 0 and the who-called list leaves its calls out), and its
// backup is the trimmed log when the stopped run had already trimmed it.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/io_error.h"
#include "tests/generator/activity/activity_fixture.h"
#include "tests/generator/activity/trim_fixture.h"

namespace vornix::activity {
namespace {

using testing::ActivityBbs;
using testing::Header;
using testing::kSeparator;
using testing::LogText;
using testing::RunOptions;
using testing::Stamp;
using trimming::DirState;
using trimming::StateOf;

constexpr int kNodes = 2;

// Calls of 20 December (older than the cutoff of one day kept on the 22nd)
// and of 21 December; node 2 has no call yet on the 21st but a late one.
std::string NodeLog(int node) {
  const std::string n = std::to_string(node);
  return LogText({
      "Activity log of node " + n,
      kSeparator,
      Header("09:00", "Early Bird", "Town " + n, "2400", "12/20/26"),
      "Zmodem download (CPS = 230)",
      kSeparator,
      Header("23:50", "Night Owl", "Town " + n, "14400", "12/20/26"),
      "Read message 1",
      kSeparator,
      Header("10:00", "Day Caller", "Town " + n, "14400", "12/21/26"),
      "New user added",
      "Zmodem download (CPS = 1650)",
      kSeparator,
      Header(node == 1 ? "11:00" : "22:00", "Late Caller", "Town " + n, "2400", "12/21/26"),
      "Ymodem upload (CPS = 200)",
  });
}

RunOptions Options() {
  RunOptions o;
  o.combined = true;
  o.backup = true;
  o.trimDays = 1;
  o.nodes = {1, 2};
  return o;
}

std::string LogName(int node) {
  return "Activity." + PadLeft(node, 3, '0');
}
std::string BackupName(int node) {
  return "ActivVRX." + PadLeft(node, 3, '0');
}

// How far the stopped run got with a node.
enum class Reached {
  kNothing,  // its record is as it was
  kCounted,  // its record is written; its log may or may not be trimmed
  kTrimmed,  // written and trimmed
};

// A BBS as the stopped run may have left it at the start of the clean run.
struct StartState {
  std::map<int, NodeStats> records;    // records written
  std::map<int, std::string> logs;     // logs other than the first ones
  std::map<int, std::string> backups;  // backups left
  std::vector<std::string> previous = {"VRNIX001.BBS", "VRNIX002.BBS", "VRNIX000.BBS",
                                       "WHOYEST.BBS"};
};

const NodeStats kHistory = [] {
  NodeStats h;
  h.SinceStamp = Stamp(2026, 12, 1, 8, 0);
  h.LastStamp = Stamp(2026, 12, 19, 20, 0);
  h.BaudCalls = {40, 12, 0, 0, 0};
  return h;
}();

void Make(ActivityBbs& bbs, const StartState& setup) {
  std::map<int, NodeStats> records{{1, kHistory}, {2, kHistory}};
  for (const auto& [n, r] : setup.records) records[n] = r;
  bbs.WriteConfig(kNodes, records);
  for (int n = 1; n <= kNodes; ++n) {
    auto log = setup.logs.find(n);
    bbs.WriteLog(n, log != setup.logs.end() ? log->second : NodeLog(n));
    if (auto b = setup.backups.find(n); b != setup.backups.end()) {
      bbs.dir.Write(BackupName(n), b->second);
    }
  }
  for (const std::string& name : setup.previous) bbs.dir.Write(name, "yesterday's " + name);
}

class InterruptedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ActivityBbs bbs;
    Make(bbs, {});
    bbs.Run(Options());
    uninterrupted_ = StateOf(bbs.dir.path());
    for (int n = 1; n <= kNodes; ++n) {
      written_[n] = bbs.Record(n);
      trimmed_[n] = uninterrupted_.at(LogName(n));
      ASSERT_NE(trimmed_[n], NodeLog(n)) << "the fixture's logs must lose calls";
    }
  }

  // The files a clean run leaves after a stop that got as far as `reached`.
  const DirState& Reference(const std::vector<Reached>& reached) {
    std::string key;
    for (Reached r : reached) key += char('0' + int(r));
    auto it = references_.find(key);
    if (it != references_.end()) return it->second;
    StartState setup;
    for (int n = 1; n <= kNodes; ++n) {
      const Reached r = reached[size_t(n - 1)];
      if (r == Reached::kNothing) continue;
      setup.records[n] = written_[n];
      if (r == Reached::kTrimmed) {
        setup.logs[n] = trimmed_[n];
        setup.backups[n] = NodeLog(n);
      }
    }
    ActivityBbs bbs;
    Make(bbs, setup);
    bbs.Run(Options());
    return references_[key] = StateOf(bbs.dir.path());
  }

  // After a stop, a clean run; its files must be those of a clean run after
  // a stop at the point the records show.
  void ExpectCleanRunCompletes(ActivityBbs& bbs) {
    bbs.env.ClearFaults();
    std::vector<std::vector<Reached>> candidates = {{}};
    for (int n = 1; n <= kNodes; ++n) {
      std::vector<Reached> may = {Reached::kNothing};
      if (bbs.Record(n) == written_[n]) {
        may = {Reached::kCounted, Reached::kTrimmed};
      } else {
        EXPECT_EQ(bbs.Record(n), kHistory) << "node " << n << "'s record is neither old nor new";
      }
      std::vector<std::vector<Reached>> longer;
      for (const auto& c : candidates) {
        for (Reached r : may) {
          longer.push_back(c);
          longer.back().push_back(r);
        }
      }
      candidates = longer;
    }
    bbs.Run(Options());
    const DirState after = StateOf(bbs.dir.path());
    bool matched = false;
    for (const auto& c : candidates) matched |= after == Reference(c);
    EXPECT_TRUE(matched) << Describe(after, Reference(candidates.front()));
    if (candidates.size() == 1 && candidates.front()[0] == Reached::kNothing &&
        candidates.front()[1] == Reached::kNothing) {
      EXPECT_EQ(after, uninterrupted_) << "a stop before any record was written";
    }
  }

  static std::string Describe(const DirState& got, const DirState& like) {
    std::string text = "files unlike any clean run's:";
    for (const auto& [name, bytes] : got) {
      auto it = like.find(name);
      if (it == like.end()) {
        text += "\n  extra " + name;
      } else if (it->second != bytes) {
        text += "\n  differs " + name;
      }
    }
    for (const auto& [name, bytes] : like) {
      if (!got.count(name)) text += "\n  missing " + name;
    }
    return text;
  }

  DirState uninterrupted_;
  std::map<int, NodeStats> written_;
  std::map<int, std::string> trimmed_;
  std::map<std::string, DirState> references_;
};

const FileOp kOps[] = {FileOp::kOpen,  FileOp::kCreate, FileOp::kRead, FileOp::kWrite,
                       FileOp::kClose, FileOp::kRename, FileOp::kErase};
const char* const kOpNames[] = {"open", "create", "read", "write", "close", "rename", "erase"};

TEST_F(InterruptedRunTest, AFailedFileOperationAtEachStepThenACleanRun) {
  int stops = 0;
  for (size_t k = 0; k < std::size(kOps); ++k) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(kOpNames[k]) + " " + std::to_string(n));
      ActivityBbs bbs;
      Make(bbs, {});
      bbs.env.InjectFault(kOps[k], n, dos_error::kDiskWrite, bbs.dir.path());
      try {
        bbs.Run(Options());
      } catch (const IoError& e) {
        EXPECT_EQ(e.code(), dos_error::kDiskWrite);
      }
      if (bbs.env.FaultsPending()) break;  // the run has fewer such operations
      ++stops;
      ExpectCleanRunCompletes(bbs);
      if (HasFailure()) return;
    }
  }
  // Every kind of operation is there, most of them many times.
  EXPECT_GT(stops, 60);
}

TEST_F(InterruptedRunTest, KilledAtEachStepThenACleanRun) {
  int stops = 0;
  for (size_t k = 0; k < std::size(kOps); ++k) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(kOpNames[k]) + " " + std::to_string(n));
      ActivityBbs bbs;
      Make(bbs, {});
      const int end = trimming::InChild([&] {
        bbs.env.InjectKill(kOps[k], n, bbs.dir.path());
        bbs.Run(Options());
        return 0;
      });
      if (end == 0) break;  // the run has fewer such operations
      EXPECT_EQ(end, 128 + SIGKILL);
      ++stops;
      ExpectCleanRunCompletes(bbs);
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(stops, 60);
}

// Node 1's trim holds its old log on a thread of its own after the swap
// while node 2's turn goes on; a stop then (here: node 2's trim creating its
// text, a moment into node 1's hold) leaves node 1 swapped with its note.
// The clean run finishes node 1's trim and does not trim that log again, so
// the backup the stopped trim made (the untrimmed log) stays: the files are
// those of a clean run after a stop before either node was trimmed.
TEST_F(InterruptedRunTest, KilledDuringAnEarlierNodesHoldThenACleanRun) {
  bool duringHold = false;
  for (int attempt = 0; attempt < 5 && !duringHold; ++attempt) {
    ActivityBbs bbs;
    Make(bbs, {});
    const int end = trimming::InChild([&] {
      bbs.env.InjectKill(FileOp::kCreate, 1, "ActivVRN.002");
      bbs.Run(Options());
      return 0;
    });
    ASSERT_EQ(end, 128 + SIGKILL);
    // A loaded machine may let node 1's hold end first: then try again.
    duringHold = bbs.dir.Exists("ActivVRJ.001");
    if (!duringHold) continue;
    EXPECT_EQ(bbs.dir.Read(LogName(1)), trimmed_[1]) << "node 1 was swapped";
    EXPECT_EQ(bbs.Record(2), written_[2]);
    ExpectCleanRunCompletes(bbs);
    EXPECT_EQ(bbs.dir.Read(BackupName(1)), NodeLog(1)) << "the stopped trim's backup stays";
    EXPECT_EQ(StateOf(bbs.dir.path()), Reference({Reached::kCounted, Reached::kCounted}));
  }
  EXPECT_TRUE(duringHold) << "the stop never came during node 1's hold";
}

}  // namespace
}  // namespace vornix::activity
