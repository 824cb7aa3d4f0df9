// Trims again and again while another process appends numbered calls, as a
// BBS node does: one that opens, appends and closes the log for each call
// (at full speed or paced), one that keeps the log open, one that writes
// each call in two parts, and trims killed at random moments and recovered. Every call ends up in
// the log exactly once, the log's name never goes missing, and with leases the calls keep their
// order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>

#include "generator/activity/scan/log_line.h"
#include "generator/activity/trim/log_trimmer.h"
#include "generator/activity/trim/trim_recovery.h"
#include "tests/generator/activity/trim_fixture.h"

namespace vornix::activity::trimming {
namespace {

// The host's files, for the recoveries that need no faults.
HostEnv host;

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
                      const std::string& opened, const std::string& closing) {
  int fd = open(log.c_str(), O_WRONLY | O_APPEND);
  if (fd < 0) return 10;
  close(open(opened.c_str(), O_WRONLY | O_CREAT, 0644));
  for (int i = 0; i < count; ++i) {
    std::string call = NumberedCall(tag, i);
    if (write(fd, call.data(), call.size()) != ssize_t(call.size())) return 11;
    if (pause > 0) usleep(useconds_t(pause));
  }
  close(open(closing.c_str(), O_WRONLY | O_CREAT, 0644));
  close(fd);
  return 0;
}

// Appends calls 0..count-1, each in two parts: the first ends inside the
// header's date ("... on 05/0"), the rest ("6/92" and the content line)
// follows after a pause of a millisecond, and of `pause` microseconds for
// every fifth call, with the log closed and opened again between them or
// held open.
int TwoPartAppend(const std::string& log, std::string_view tag, int count, int pause,
                  bool closeBetween) {
  for (int i = 0; i < count; ++i) {
    const int wait = i % 5 == 4 ? pause : 1000;
    const std::string call = NumberedCall(tag, i);
    const size_t split = call.find("05/06/92") + 4;
    int fd = open(log.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) return 10;
    bool ok = write(fd, call.data(), split) == ssize_t(split);
    if (closeBetween) {
      close(fd);
      usleep(useconds_t(wait));
      fd = open(log.c_str(), O_WRONLY | O_APPEND);
      if (fd < 0) return 10;
    } else {
      usleep(useconds_t(wait));
    }
    ok = ok && write(fd, call.data() + split, call.size() - split) == ssize_t(call.size() - split);
    close(fd);
    if (!ok) return 11;
  }
  return 0;
}

// The numbers of the "Call <tag><n>" lines of the calls a log scan counts:
// lines as the reader splits them, the blocks after each separator, and of
// those only the ones whose header has a "[" and a date that can be read.
std::vector<int> CountedCallNumbers(std::string_view text, std::string_view tag) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t lf = std::min(text.find('\n', at), text.size());
    std::string line(text.substr(at, lf - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = lf + 1;
  }
  std::vector<int> numbers;
  size_t i = 0;
  auto separator = [](const std::string& line) { return !line.empty() && line[0] == '-'; };
  while (i < lines.size() && !separator(lines[i])) ++i;
  ++i;
  const std::string key = "Call " + std::string(tag);
  while (i < lines.size()) {
    const std::string& header = lines[i++];
    const bool counted =
        header.find('[') != std::string::npos && ParseStamp(header.substr(0, 127)) != 0;
    for (; i < lines.size() && !separator(lines[i]); ++i) {
      if (counted && lines[i].rfind(key, 0) == 0) {
        numbers.push_back(std::stoi(lines[i].substr(key.size())));
      }
    }
    ++i;
  }
  return numbers;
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
    const std::string opened = node.dir() / "opened";
    const std::string closing = node.dir() / "closing";
    Child writer(
        [&] { return KeepOpenAndAppend(node.LogName(), "B", count, 100, opened, closing); });
    // Trims start once the writer holds the log open, however slow it starts.
    while (access(opened.c_str(), F_OK) != 0 && writer.Running()) usleep(1000);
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

// A node that writes a call in two parts: trims between the parts carry the
// half-written header over as it is, so the rest completes it, and a scan of
// the log counts every call once.
TEST(ConcurrentWritersTest, AWriterThatWritesEachCallInTwoParts) {
  struct Case {
    bool leases;
    bool closeBetween;
  };
  const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.leases ? "leases" : "no leases") +
                 (c.closeBetween ? ", closed between the parts" : ", held open"));
    NodeDir node(MayLog());
    const int count = 200;
    Child writer([&] { return TwoPartAppend(node.LogName(), "T", count, 30000, c.closeBetween); });
    int trimmed = 0;
    for (int round = 0; writer.Running(); ++round) {
      trimmed += node.Trim(round % 2 == 0, Options(c.leases)).outcome == TrimOutcome::kTrimmed;
    }
    EXPECT_EQ(writer.Wait(), 0) << "the log's name was missing or a write failed";
    EXPECT_EQ(node.Trim(true, Options(c.leases)).outcome, TrimOutcome::kTrimmed);
    const std::string log = node.Log();
    ExpectEveryCallOnce(log, "T", count, c.leases);
    // Without leases nothing holds back a writer that opened the old log just
    // before the swap and is kept from writing its first part until after the
    // hold (a loaded machine does that now and then): that part lands in the
    // backup. So the header of every call is checked where the leases close
    // that window; without them, every call is still in the log once.
    if (c.leases) {
      std::vector<int> all(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) all[size_t(i)] = i;
      EXPECT_EQ(CountedCallNumbers(log, "T"), all)
          << "a call whose header was broken is not counted";
    }
    // Between the parts the log is closed, so trims go through then.
    if (c.closeBetween) {
      EXPECT_GT(trimmed, 0);
    }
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
      RecoverTrim(host, node.Files(), Options(leases));
      ASSERT_TRUE(node.Has("ACTIVITY.001"));
    }
    EXPECT_EQ(writer.Wait(), 0);
    RecoverTrim(host, node.Files(), Options(leases));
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
