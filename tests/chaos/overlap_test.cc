// Two vornix runs at once, made repeatable: the first run is stopped
// (SIGSTOP) while it is under way and holds the configuration's lock, and a
// second run starts beside it. The second must be refused at once with exit
// code 75 and a line naming the configuration file, and change nothing; the
// first, let go on, must finish and count every call once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <iostream>
#include <map>
#include <thread>

#include "tests/chaos/live_bbs.h"

namespace vornix::chaos {
namespace {

using std::chrono::steady_clock;

std::string Differences(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
  std::string text;
  for (const auto& [name, was] : before) {
    auto is = after.find(name);
    if (is == after.end()) {
      text += "\n  removed " + name;
    } else if (is->second != was) {
      text += "\n  changed " + name + ": " + was + " -> " + is->second;
    }
  }
  for (const auto& [name, is] : after) {
    if (!before.count(name)) text += "\n  added " + name + ": " + is;
  }
  return text;
}

TEST(ChaosTest, ASecondRunWhileOneIsUnderWayIsRefusedAndChangesNothing) {
  ASSERT_FALSE(FakeTimeLibrary().empty()) << "libfaketime is needed (package faketime)";
  LiveBbs::Options options;
  options.nodes = 4;
  options.daysToTrim = 30;
  options.oldCalls = 2000;
  options.newCalls = 6000;
  LiveBbs bbs(options);
  testing::TempDir capture;
  std::map<int, int64_t> written;
  for (int n = 1; n <= bbs.Nodes(); ++n) written[n] = bbs.Plan(n).Seeded();
  auto appendCalls = [&](int64_t count) {
    for (int n = 1; n <= bbs.Nodes(); ++n) {
      bbs.Append(n, written[n] + 1, written[n] + count);
      written[n] += count;
    }
  };

  // Two runs alone: the first trims the old calls away, the second shows how
  // long a run on the trimmed logs takes.
  double runSeconds = 0;
  for (int i = 0; i < 2; ++i) {
    appendCalls(20);
    VornixProcess run(bbs.Root(), capture.path(), 0);
    run.Wait();
    ASSERT_EQ(run.Outcome(), "exit 0") << run.err();
    runSeconds = run.seconds();
  }

  // A first run stopped while it holds a lock, or, with waitForLock false, a
  // third of the way through; nothing when it ended first (it must then have
  // finished cleanly).
  double stoppedAfter = 0;
  auto stopMidway = [&](bool waitForLock) -> std::unique_ptr<VornixProcess> {
    appendCalls(20);
    auto run = std::make_unique<VornixProcess>(bbs.Root(), capture.path(), 0);
    const auto started = steady_clock::now();
    auto elapsed = [&] {
      return std::chrono::duration<double>(steady_clock::now() - started).count();
    };
    while (!run->Poll()) {
      if (waitForLock ? HoldsLock(run->pid(), bbs.Root()) : elapsed() >= runSeconds / 3) {
        kill(run->pid(), SIGSTOP);
        siginfo_t info{};
        waitid(P_PID, id_t(run->pid()), &info, WSTOPPED | WEXITED | WNOWAIT);
        if (info.si_code == CLD_STOPPED && (!waitForLock || HoldsLock(run->pid(), bbs.Root()))) {
          stoppedAfter = elapsed();
          return run;
        }
        kill(run->pid(), SIGCONT);  // it let go of the lock at its very end
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    run->Wait();
    EXPECT_EQ(run->Outcome(), "exit 0") << run->err();
    return nullptr;
  };
  std::unique_ptr<VornixProcess> first;
  for (int attempt = 0; attempt < 5 && !first; ++attempt) first = stopMidway(true);
  EXPECT_TRUE(first) << "no run was seen holding a lock on the configuration while under way";
  // Without a lock to wait for, the overlap still shows what a second run does.
  for (int attempt = 0; attempt < 10 && !first; ++attempt) first = stopMidway(false);
  ASSERT_TRUE(first) << "the first run always ended before it could be stopped";
  std::cout << "overlap: the first run was stopped " << int(stoppedAfter * 1e6) << " us in"
            << std::endl;

  const auto filesBefore = StatTree(bbs.Root());
  const std::string configBefore = ReadIfExists(bbs.ConfigPath()).value_or("");

  VornixProcess second(bbs.Root(), capture.path(), 1);
  second.Wait(std::chrono::seconds(20));
  EXPECT_FALSE(second.timedOut()) << "the second run waited for the first instead of refusing";
  EXPECT_EQ(second.Outcome(), "exit 75") << second.out() << second.err();
  EXPECT_NE((second.out() + second.err()).find("VORNIXNT.CFG"), std::string::npos)
      << "the refusal does not name the configuration file:\n"
      << second.out() << second.err();
  const std::string changes = Differences(filesBefore, StatTree(bbs.Root()));
  EXPECT_TRUE(changes.empty()) << "the refused run changed files:" << changes;
  EXPECT_TRUE(ReadIfExists(bbs.ConfigPath()).value_or("") == configBefore)
      << "the refused run changed the configuration";

  kill(first->pid(), SIGCONT);
  first->Wait();
  EXPECT_EQ(first->Outcome(), "exit 0") << first->err();

  const std::string config = ReadIfExists(bbs.ConfigPath()).value_or("");
  for (int n = 1; n <= bbs.Nodes(); ++n) {
    SCOPED_TRACE("node " + std::to_string(n));
    EXPECT_EQ(RecordCounts(config, n), bbs.ExpectedCounts(n, written[n]))
        << "the records do not count every call once";
    const ParsedLog log = bbs.Parse(n, ReadIfExists(bbs.LogPath(n)).value_or(""), false);
    EXPECT_EQ(log.error, "");
    std::map<int64_t, int> times;
    for (int64_t k : log.numbers) ++times[k];
    int wrong = 0;
    for (int64_t k = 1; k <= written[n]; ++k) {
      wrong += !bbs.IsOld(n, k) && times[k] != 1;
    }
    EXPECT_EQ(wrong, 0) << "calls newer than the cutoff missing from the log or in it twice";
  }
}

}  // namespace
}  // namespace vornix::chaos
