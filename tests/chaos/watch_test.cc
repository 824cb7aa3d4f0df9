// The chaos test's checks between runs, on files laid out as a trim stopped
// after its swap leaves them (the old log, with the old calls, under its
// second name) and as the next run leaves them. The run that finishes the
// stopped trim makes that file the backup and does not trim the log again,
// so the old calls are in the backup at the next check. A run that replaced
// that backup at once, or lost the second name, is caught there.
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

const std::string kLost = "old calls under the old log's second name did not reach the backup";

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
  std::string Header() const { return "Activity log of node 1\r\n\r\n"; }

  // A trim stopped after its swap: the log holds the new calls, the old log
  // (all calls) is under its second name beside the trim's note.
  void StopAfterTheSwap() const {
    Put(bbs_.LogPath(1), Header() + Calls(1, 6));
    unlink(bbs_.BackupPath(1).c_str());
    Put(bbs_.OldLogPath(1), Header() + Calls(1, 6));
    Put(Path("ActivVRJ.001"), "note");
    Put(bbs_.LogPath(1), Calls(4, 6));
  }

  LiveBbs bbs_{OneQuietNode()};
  Findings findings_;
  std::map<int, std::unique_ptr<WriterProcess>> writers_;
};

TEST_F(WatchTest, TheOldCallsOfAStoppedTrimMustBeInTheBackupAtTheNextCheck) {
  const struct {
    const char* name;
    const char* movedTo;  // where the second name went (nullptr: removed)
    bool trimmedAgain;    // the backup then replaced by the trimmed log
    bool lost;
  } cases[] = {
      {"the recovery made it the backup", "ActivVRX.001", false, false},
      {"the recovery's run trimmed the log again", "ActivVRX.001", true, true},
      {"the second name went without a trace", nullptr, false, true},
      {"it was kept aside", "ActivVRO.001.kept", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Findings findings;
    Watch watch(bbs_, findings, writers_);
    StopAfterTheSwap();
    watch.Check("after a stopped trim", false, {"Processing Node 001\n"});
    EXPECT_TRUE(findings.Empty());

    if (!c.movedTo) {
      unlink(bbs_.OldLogPath(1).c_str());
    } else {
      ASSERT_EQ(rename(bbs_.OldLogPath(1).c_str(), Path(c.movedTo).c_str()), 0);
    }
    unlink(Path("ActivVRJ.001").c_str());
    if (c.trimmedAgain) Put(bbs_.BackupPath(1), Calls(4, 6));
    watch.Check("after the next run", false, {"Activity.001: stopped trim finished\n"});
    EXPECT_EQ(watch.OldInBackups(1).size(), c.lost ? 0u : 3u);
    const std::string history = watch.History(1);
    EXPECT_NE(history.find("ActivVRO.001 6 calls, 3 old, ActivVRJ.001"), std::string::npos)
        << history;
    EXPECT_EQ(findings.Has(kLost), c.lost);
    unlink(Path("ActivVRO.001.kept").c_str());
  }
}

// An old log still open at the end of the trim stays under its second name
// for the run after; the calls must reach the backup once a run finishes it.
TEST_F(WatchTest, TheSecondNameMayOutlastARun) {
  Watch watch(bbs_, findings_, writers_);
  StopAfterTheSwap();
  watch.Check("after a trim whose old log stayed open", false,
              {"Activity.001 trimmed; old copy still open\n"});
  watch.Check("after a run that found it still open", false,
              {"Old Activity.001 still open: trim ends next run\n"});
  EXPECT_TRUE(findings_.Empty());
  ASSERT_EQ(rename(bbs_.OldLogPath(1).c_str(), bbs_.BackupPath(1).c_str()), 0);
  unlink(Path("ActivVRJ.001").c_str());
  watch.Check("after the run that finished it", false, {"Activity.001: stopped trim finished\n"});
  EXPECT_EQ(watch.OldInBackups(1), (std::set<int64_t>{1, 2, 3}));
  EXPECT_TRUE(findings_.Empty());
}

}  // namespace
}  // namespace vornix::chaos
