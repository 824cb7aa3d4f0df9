// The chaos test's checks between runs, on the files a trim stopped after
// its swap leaves: the old log under its second name, with the old calls.
// The next run's recovery makes that file the backup and then trims the log
// again, which replaces the backup before any check sees it. Those old calls
// are kept in a backup only when that run said it finished the stopped trim.
#include "tests/chaos/watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/chaos/live_bbs.h"

namespace vornix::chaos {
namespace {

LiveBbs::Options OneQuietNode() {
  LiveBbs::Options options;
  options.nodes = 1;
  options.oldCalls = 3;
  options.newCalls = 3;
  return options;
}

class WatchTest : public ::testing::Test {
 protected:
  std::string Calls(int64_t from, int64_t to) const {
    std::string text;
    for (int64_t k = from; k <= to; ++k) text += bbs_.CallOf(1, k).text;
    return text;
  }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Path(const std::string& entry) const { return bbs_.Root() + "/" + entry; }

  // A trim stopped after its swap: the log holds the new calls, the old log
  // (all calls) is under its second name beside the trim's note.
  void StopAfterTheSwap() const {
    Put(bbs_.OldLogPath(1), *ReadIfExists(bbs_.LogPath(1)));
    Put(Path("ActivVRJ.001"), "note");
    Put(bbs_.LogPath(1), Calls(4, 6));
  }

  // The next run finished the stopped trim and trimmed the log again: the
  // backup is the log it trimmed, which held no old call.
  void FinishAndTrimAgain() const {
    unlink(bbs_.OldLogPath(1).c_str());
    unlink(Path("ActivVRJ.001").c_str());
    Put(bbs_.BackupPath(1), Calls(4, 6));
  }

  LiveBbs bbs_{OneQuietNode()};
  Findings findings_;
  std::map<int, std::unique_ptr<WriterProcess>> writers_;
};

TEST_F(WatchTest, OldCallsOfAStoppedTrimCountAsKeptOnlyWhenTheNextRunFinishedIt) {
  const std::string trimming = "Processing Node 001\nTrimming to 05/21/2026\n";
  const struct {
    const char* name;
    std::string nextRun;  // what the next run wrote
    bool kept;
  } cases[] = {
      {"the recovery finished the trim, the run's own trim replaced the backup",
       "Processing Node 001\nActivity.001: stopped trim finished\nTrimming to 05/21/2026\n", true},
      {"the second name went without a word", trimming, false},
      {"the recovery kept the second name aside",
       "Processing Node 001\nKept ActivVRO.001 as ActivVRO.001.kept\n"
       "Activity.001: stopped trim finished\n",
       false},
      {"another node's trim was finished", "Activity.002: stopped trim finished\n" + trimming,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(bbs_.LogPath(1), "Activity log of node 1\r\n\r\n" + Calls(1, 6));
    unlink(bbs_.BackupPath(1).c_str());
    Watch watch(bbs_, findings_, writers_);
    watch.Check("at the start", false, {});

    StopAfterTheSwap();
    watch.Check("after a stopped trim", false, {trimming});
    EXPECT_TRUE(watch.OldInBackups(1).empty()) << "the second name is not the backup yet";

    FinishAndTrimAgain();
    watch.Check("after the next run", false, {c.nextRun});
    const std::set<int64_t> kept = c.kept ? std::set<int64_t>{1, 2, 3} : std::set<int64_t>{};
    EXPECT_EQ(watch.OldInBackups(1), kept);
    EXPECT_TRUE(findings_.Empty());
    const std::string history = watch.History(1);
    EXPECT_NE(history.find("ActivVRO.001 6 calls, 3 old"), std::string::npos) << history;
  }
}

// An old log still open at the end of the trim stays under its second name
// for the run after: the calls count once that run finishes the trim.
TEST_F(WatchTest, OldCallsCountAsKeptWhenTheSecondNameOutlastsARun) {
  Watch watch(bbs_, findings_, writers_);
  watch.Check("at the start", false, {});
  StopAfterTheSwap();
  watch.Check("after a trim whose old log stayed open", false,
              {"Activity.001 trimmed; old copy still open\n"});
  watch.Check("after a run that found it still open", false,
              {"Old Activity.001 still open: trim ends next run\n"});
  EXPECT_TRUE(watch.OldInBackups(1).empty());
  FinishAndTrimAgain();
  watch.Check("after the run that finished it", false, {"Activity.001: stopped trim finished\n"});
  EXPECT_EQ(watch.OldInBackups(1), (std::set<int64_t>{1, 2, 3}));
  EXPECT_TRUE(findings_.Empty());
}

}  // namespace
}  // namespace vornix::chaos
