// For every log without a Ctrl-Z the trimming writes the same bytes as the
// line-by-line trimming it replaced (written out below as the reference): the
// same log and the same backup, for a table of logs and for random ones,
// large ones included.
#include <gtest/gtest.h>

#include <random>

#include "common/day_number.h"
#include "generator/activity/scan/log_line.h"
#include "generator/activity/trim/log_trimmer.h"
#include "generator/activity/trim/trim_text.h"
#include "tests/generator/activity/trim_fixture.h"

namespace vornix::activity::trimming {
namespace {

// The host's files, for the trims that need no faults.
HostEnv host;

// The earlier trimming, line by line: lines end at LF, one CR before it
// belongs to the line end; everything up to the first separator goes, then
// old calls up to and including the separator after them; from the first
// call that stays, a line of 80 dashes and every line as it is, each ended
// by CR LF. A header's stamp comes from its first 127 characters. What
// follows the last LF (a line the BBS may be half way through) goes over as
// it is: after a line of dashes when it is where a header comes, alone when
// it is where calls are being dropped.
std::string ReferenceTrim(const std::string& log, PackedStamp cutoff) {
  std::vector<std::string> lines;
  std::string unfinished;
  for (size_t at = 0; at < log.size();) {
    size_t lf = log.find('\n', at);
    if (lf == std::string::npos) {
      unfinished = log.substr(at);
      break;
    }
    std::string line = log.substr(at, lf - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = lf + 1;
  }
  auto separator = [](const std::string& l) { return !l.empty() && l[0] == '-'; };
  size_t i = 0;
  auto dropThroughSeparator = [&] {
    while (i < lines.size()) {
      if (separator(lines[i++])) return true;
    }
    return false;
  };
  if (!dropThroughSeparator()) return unfinished;
  while (i < lines.size()) {
    const std::string& header = lines[i++];
    if (StampBefore(ParseStamp(header.substr(0, 127)), cutoff)) {
      if (!dropThroughSeparator()) return unfinished;
      continue;
    }
    std::string out = kDashes + "\r\n" + header + "\r\n";
    for (; i < lines.size(); ++i) out += lines[i] + "\r\n";
    return out + unfinished;
  }
  return unfinished.empty() ? "" : kDashes + "\r\n" + unfinished;
}

class EquivalenceTest : public ::testing::Test {
 protected:
  // Trims log on 6 May 1992 keeping `days` days and compares every file
  // left with what the earlier trimming left. True when a call was kept.
  bool ExpectSameTrim(const std::string& log, int days, bool backup,
                      const std::string& oldBackup = {}) {
    const CalendarDate today{1992, 5, 6};
    const PackedStamp cutoff = CutoffStamp(CutoffDate(today, days));
    NodeDir after(log);
    if (!oldBackup.empty()) after.Write("ACTIVVRX.001", oldBackup);
    DirState expected{{"ACTIVITY.001", ReferenceTrim(log, cutoff)}};
    // The backup is the untrimmed log; without backup an older one goes.
    if (backup) expected["ACTIVVRX.001"] = log;

    TrimRequest request;
    request.files = after.Files();
    request.cutoff = cutoff;
    request.backup = backup;
    TrimOptions options;
    options.settle = std::chrono::milliseconds(0);
    TrimResult result = TrimActivityLog(host, request, options);
    EXPECT_EQ(result.outcome, TrimOutcome::kTrimmed);
    EXPECT_EQ(after.State(), expected);
    return !after.Log().empty();
  }
};

TEST_F(EquivalenceTest, TableOfLogs) {
  const std::string sep(40, '-');
  struct Case {
    const char* what;
    std::string log;
  };
  const Case cases[] = {
      {"the May log", MayLog()},
      {"empty", ""},
      {"no separator", "a\r\nb\r\n"},
      {"all calls old",
       LogText().Call("10:00", "04/30/92", "A").Call("11:00", "05/01/92", "B").text},
      {"all calls new", LogText().Line("head").Call("10:00", "05/06/92", "A").text},
      {"calls out of order", LogText()
                                 .Call("10:00", "04/30/92", "Old")
                                 .Call("08:00", "05/06/92", "New")
                                 .Call("09:00", "04/01/92", "Older after")
                                 .text},
      {"unreadable header date", LogText().Call("10:00", "05/06/92 ", "Blank after").text},
      {"bare LF line ends", sep + "\n" + LogText::Header("08:00", "05/06/92", "A") + "\nx\n"},
      {"mixed line ends",
       sep + "\r\n" + LogText::Header("08:00", "05/06/92", "A") + "\nx\r\ny\r\r\nz"},
      {"last line ends in CR",
       sep + "\r\n" + LogText::Header("08:00", "05/06/92", "A") + "\r\nx\r"},
      {"header is the last line", sep + "\r\n" + LogText::Header("08:00", "05/06/92", "A")},
      {"lines longer than a read buffer",
       LogText()
           .Call("10:00", "04/30/92", "Old", {std::string(700000, 'o')})
           .Call("08:00", "05/06/92", std::string(300000, 'N'), {std::string(600000, 'n')})
           .text},
      {"NUL and high bytes",
       LogText().Call("08:00", "05/06/92", "A", {std::string("\0\xff\xb3", 3)}).text},
  };
  for (const Case& c : cases) {
    for (bool backup : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (backup ? " with backup" : ""));
      ExpectSameTrim(c.log, 1, backup);
    }
  }
}

TEST_F(EquivalenceTest, AnOlderBackupIsReplacedOrRemovedTheSameWay) {
  for (bool backup : {false, true}) {
    SCOPED_TRACE(backup);
    ExpectSameTrim(MayLog(), 1, backup, "yesterday's backup\r\n");
  }
}

// Random logs: separators, headers dated around the cutoff (some too long to
// read, some unreadable), content lines with every kind of line end, long
// lines, NUL and high bytes, with and without a last line end.
std::string RandomLog(std::mt19937& random) {
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  auto text = [&](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
      char c = char(32 + pick(95));
      if (pick(200) == 0) c = char(pick(2) ? 0 : 0xb3);
      if (c == '\x1A') c = 'z';
      s += c;
    }
    return s;
  };
  const char* dates[] = {"05/04/92", "05/05/92", "05/06/92", "04/30/92", "12/31/91", "05/05/9x"};
  const char* times[] = {"00:00", "00:01", "23:59", "12:00", " 9:05", "xx:00"};
  const char* ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r\r\n"};
  std::string log;
  int lines = pick(60);
  for (int i = 0; i < lines; ++i) {
    int kind = pick(10);
    if (kind < 3) {
      log += std::string(size_t(1 + pick(80)), '-');
    } else if (kind < 6) {
      std::string name = pick(15) == 0 ? text(size_t(100 + pick(200))) : text(size_t(pick(20)));
      log += LogText::Header(times[pick(6)], dates[pick(6)], name);
      if (pick(20) == 0) log += " ";
    } else if (kind < 7) {
      log += "";
    } else {
      log += text(pick(30) == 0 ? size_t(pick(5000)) : size_t(pick(60)));
    }
    if (i + 1 < lines || pick(2)) log += ends[pick(5)];
  }
  if (pick(10) == 0) log += "\r";
  return log;
}

TEST_F(EquivalenceTest, RandomLogs) {
  std::mt19937 random(2019);
  int kept = 0;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    const std::string log = RandomLog(random);
    kept += ExpectSameTrim(log, 1 + int(random() % 3), random() % 2 == 0);
    if (HasFailure()) break;
  }
  // The random logs exercise the kept part, not only empty results.
  EXPECT_GT(kept, 100);
}

TEST_F(EquivalenceTest, LargeRandomLogAcrossManyReadBuffers) {
  std::mt19937 random(7);
  std::string log;
  while (log.size() < 3'000'000) log += RandomLog(random);
  ExpectSameTrim(log, 1, true);
}

}  // namespace
}  // namespace vornix::activity::trimming
