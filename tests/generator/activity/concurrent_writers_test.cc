// Trims again and again while another process appends numbered calls, as a
// BBS node does: one that opens, appends and closes the log for each call
// (at full speed or paced), one that keeps the log open, and trims killed
// at random moments and recovered. Every call ends up in the log exactly
// once, the log's name never goes missing, and with leases the calls keep
// their order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>

#include "generator/activity/trim/log_trimmer.h"
#include "generator/activity/trim/trim_recovery.h"
#include "tests/generator/activity/trim_fixture.h"

namespace vornix::activity::trimming {
namespace {

using std::chrono::milliseconds;

TrimOptions Options(bool leases) {
  TrimOptions options;
  options.useLeases = leases;
  options.settle = milliseconds(2);
  options.leaseWait = milliseconds(20);
  return options;
}

// Appends calls 0..count-1, opening the log for each one; a pause of that
// many microseconds after every `burst` calls. Exit code 10: the log's name
// was missing.
int OpenAppendClose(const std::string& log, std::string_view tag, int count, int pause,
                    int burst = 1) {
  for (int i = 0; i < count; ++i) {
    int fd = open(log.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) return 10;
    std::string call = NumberedCall(tag, i);
    bool ok = write(fd, call.data(), call.size()) == ssize_t(call.size());
    close(fd);
    if (!ok) return 11;
    if (pause > 0 && i % burst == burst - 1) usleep(useconds_t(pause));
  }
  return 0;
}

// The same with the log kept open throughout; closing creates the file
// `closing` first.
int KeepOpenAndAppend(const std::string& log, std::string_view tag, int count, int pause,
                      const std::string& closing) {
  int fd = open(log.c_str(), O_WRONLY | O_APPEND);
  if (fd < 0) return 10;
  for (int i = 0; i < count; ++i) {
    std::string call = NumberedCall(tag, i);
    if (write(fd, call.data(), call.size()) != ssize_t(call.size())) return 11;
    if (pause > 0) usleep(useconds_t(pause));
  }
  close(open(closing.c_str(), O_WRONLY | O_CREAT, 0644));
  close(fd);
  return 0;
}

// Every number from 0 to count-1 once; in order when ordered.
void ExpectEveryCallOnce(const std::string& text, std::string_view tag, int count, bool ordered) {
  std::vector<int> numbers = CallNumbers(text, tag);
  std::vector<int> all(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) all[size_t(i)] = i;
  if (ordered) {
    EXPECT_EQ(numbers, all);
  } else {
    std::vector<int> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, all);
    if (sorted != all) {
      std::vector<int> missing, twice;
      std::set_difference(all.begin(), all.end(), sorted.begin(), sorted.end(),
                          std::back_inserter(missing));
      std::set_difference(sorted.begin(), sorted.end(), all.begin(), all.end(),
                          std::back_inserter(twice));
      for (int n : missing) ADD_FAILURE() << "call " << n << " is missing";
      for (int n : twice) ADD_FAILURE() << "call " << n << " is there twice";
    }
  }
}

struct Tally {
  int trimmed = 0;
  int other = 0;
};

TEST(ConcurrentWritersTest, AWriterThatOpensTheLogForEachCall) {
  struct Case {
    bool leases;
    int count;
    int pause;
    int burst;
  };
  // At full speed, and in bursts with quiet moments between, as calls come.
  const Case cases[] = {
      {true, 20000, 0, 1}, {true, 2000, 40000, 40}, {false, 20000, 0, 1}, {false, 2000, 40000, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.leases ? "leases" : "no leases") + " pause " +
                 std::to_string(c.pause));
    NodeDir node(MayLog());
    Child writer([&] { return OpenAppendClose(node.LogName(), "A", c.count, c.pause, c.burst); });
    Tally tally;
    for (int round = 0; writer.Running(); ++round) {
      TrimResult result = node.Trim(round % 2 == 0, Options(c.leases));
      (result.outcome == TrimOutcome::kTrimmed ? tally.trimmed : tally.other)++;
    }
    EXPECT_EQ(writer.Wait(), 0) << "the log's name was missing or a write failed";
    EXPECT_EQ(node.Trim(true, Options(c.leases)).outcome, TrimOutcome::kTrimmed);
    ExpectEveryCallOnce(node.Log(), "A", c.count, c.leases);
    EXPECT_EQ(node.State().size(), 2u) << "only the log and its backup";
    // A paced writer leaves room for trims to go through.
    if (c.pause > 0) {
      EXPECT_GT(tally.trimmed, 0);
    }
  }
}

TEST(ConcurrentWritersTest, AWriterThatKeepsTheLogOpen) {
  for (bool leases : {true, false}) {
    SCOPED_TRACE(leases);
    NodeDir node(MayLog());
    const int count = 3000;
    const std::string closing = node.dir() / "closing";
    Child writer([&] { return KeepOpenAndAppend(node.LogName(), "B", count, 100, closing); });
    usleep(20000);
    int busy = 0, rounds = 0;
    while (writer.Running()) {
      TrimResult result = node.Trim(true, Options(leases));
      // Only trims that ended before the writer closed the log count.
      if (access(closing.c_str(), F_OK) == 0) break;
      busy += result.outcome == TrimOutcome::kLogBusy;
      ++rounds;
    }
    EXPECT_EQ(writer.Wait(), 0);
    EXPECT_EQ(busy, rounds) << "no trim while the log is open elsewhere";
    EXPECT_GT(rounds, 10);
    EXPECT_EQ(node.Trim(true, Options(leases)).outcome, TrimOutcome::kTrimmed);
    ExpectEveryCallOnce(node.Log(), "B", count, true);
  }
}

// Trims killed at random moments while a writer appends; the next run's
// recovery (here at once, with the writer still going) picks up the pieces.
TEST(ConcurrentWritersTest, TrimsKilledAtRandomMomentsLoseNoCall) {
  for (bool leases : {true, false}) {
    SCOPED_TRACE(leases);
    NodeDir node(MayLog());
    const int count = 4000;
    Child writer([&] { return OpenAppendClose(node.LogName(), "K", count, 200); });
    std::mt19937 random(leases ? 1 : 2);
    int kills = 0;
    while (writer.Running()) {
      Child trimmer([&] {
        for (int i = 0;; ++i) node.Trim(i % 3 != 0, Options(leases));
        return 0;
      });
      usleep(useconds_t(random() % 20000));
      trimmer.Kill();
      trimmer.Wait();
      ++kills;
      RecoverTrim(node.Files(), Options(leases));
      ASSERT_TRUE(node.Has("ACTIVITY.001"));
    }
    EXPECT_EQ(writer.Wait(), 0);
    RecoverTrim(node.Files(), Options(leases));
    EXPECT_EQ(node.Trim(true, Options(leases)).outcome, TrimOutcome::kTrimmed);
    ExpectEveryCallOnce(node.Log(), "K", count, false);
    EXPECT_EQ(node.State().size(), 2u);
    EXPECT_GT(kills, 5);
  }
}

// Without leases a reader may look at the log at any moment (with leases a
// reader's open would stop every trim): it always finds the untrimmed text
// or the trimmed one, never a call twice.
TEST(ConcurrentWritersTest, AReaderAlwaysFindsAWholeText) {
  NodeDir node(MayLog());
  const int count = 3000;
  Child writer([&] { return OpenAppendClose(node.LogName(), "W", count, 150); });
  const std::string stop = node.dir() / "stop";
  Child reader([&] {
    while (access(stop.c_str(), F_OK) != 0) {
      int fd = open(node.LogName().c_str(), O_RDONLY);
      if (fd < 0) return 20;
      std::string text;
      char buffer[65536];
      ssize_t n;
      while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
      close(fd);
      if (text.rfind("Log started", 0) != 0 && text.rfind(kDashes + "\r\n", 0) != 0) return 21;
      std::vector<int> numbers = CallNumbers(text, "W");
      if (std::set<int>(numbers.begin(), numbers.end()).size() != numbers.size()) return 22;
    }
    return 0;
  });
  int trimmed = 0;
  while (writer.Running())
    trimmed += node.Trim(true, Options(false)).outcome == TrimOutcome::kTrimmed;
  EXPECT_EQ(writer.Wait(), 0);
  node.Write("stop", "");
  EXPECT_EQ(reader.Wait(), 0);
  EXPECT_GT(trimmed, 0);
  ExpectEveryCallOnce(node.Log(), "W", count, false);
}

}  // namespace
}  // namespace vornix::activity::trimming
