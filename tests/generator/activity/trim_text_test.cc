// The trimmed text worked out from a log's bytes: which call is the first
// to stay, line ends, Ctrl-Z, and that feeding the log in pieces of any size
// gives the same text as feeding it whole.
#include "generator/activity/trim/trim_text.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/generator/activity/trim_fixture.h"

namespace vornix::activity::trimming {
namespace {

const std::string kSep(40, '-');
const std::string kOld = LogText::Header("10:00", "05/04/92", "Old");
const std::string kNew = LogText::Header("00:01", "05/05/92", "New");
const std::string kMidnight = LogText::Header("00:00", "05/05/92", "Midnight");

std::string Text(std::string_view log) {
  return TrimmedText(log, MayCutoff());
}

TEST(TrimmedTextTest, KeepsFromTheFirstCallAtOrAfterTheCutoff) {
  struct Case {
    const char* what;
    std::string log;
    std::string trimmed;
  };
  const std::string kDashLine = kDashes + "\r\n";
  const Case cases[] = {
      {"empty log", "", ""},
      {"no separator", "just text\r\n" + kNew + "\r\n", ""},
      {"only old calls", kSep + "\r\n" + kOld + "\r\nx\r\n", ""},
      {"midnight is old, 00:01 stays",
       kSep + "\r\n" + kMidnight + "\r\na\r\n" + kSep + "\r\n" + kNew + "\r\nb\r\n",
       kDashLine + kNew + "\r\nb\r\n"},
      {"later separators stay as they are",
       "pre\r\n" + kSep + "\r\n" + kNew + "\r\n" + kSep + "\r\n" + kOld + "\r\n",
       kDashLine + kNew + "\r\n" + kSep + "\r\n" + kOld + "\r\n"},
      {"bare LF ends become CR LF", kSep + "\n" + kNew + "\nb\n", kDashLine + kNew + "\r\nb\r\n"},
      {"a last line without its end gets one", kSep + "\r\n" + kNew + "\r\nlast",
       kDashLine + kNew + "\r\nlast\r\n"},
      {"a last line ending in CR gets its LF", kSep + "\r\n" + kNew + "\r\nlast\r",
       kDashLine + kNew + "\r\nlast\r\n"},
      {"the header as the last line", kSep + "\r\n" + kNew, kDashLine + kNew + "\r\n"},
      {"CR CR LF keeps one CR in the line", kSep + "\r\n" + kNew + "\r\na\r\r\n",
       kDashLine + kNew + "\r\na\r\r\n"},
      {"two separators: the second is a header", kSep + "\r\n" + kSep + "\r\n" + kNew + "\r\n", ""},
      {"an empty line is no separator", "\r\n" + kNew + "\r\n" + kSep + "\r\n" + kNew + "\r\n",
       kDashLine + kNew + "\r\n"},
      {"header of 128 characters: stamp from the first 127",
       kSep + "\r\n" + kNew.substr(0, 5) + std::string(150, 'x') + "05/05/92\r\n", ""},
      {"header of 127 characters and CR: the CR is the line end",
       kSep + "\r\n" + kNew.substr(0, 5) + std::string(127 - 5 - 8, 'x') + "05/05/92\r\r\n",
       kDashLine + kNew.substr(0, 5) + std::string(127 - 5 - 8, 'x') + "05/05/92\r\r\n"},
      {"Ctrl-Z in the dropped part: the rest stays as it is",
       kSep + "\r\n" + kOld + "\r\nx\x1Ay\r\n" + kSep + "\r\n" + kNew + "\n",
       "\x1Ay\r\n" + kSep + "\r\n" + kNew + "\n"},
      {"Ctrl-Z in the kept part", kSep + "\r\n" + kNew + "\na\x1A" + "b\nc",
       kDashLine + kNew + "\r\na\x1A" + "b\nc"},
      {"Ctrl-Z at a line start", kSep + "\r\n" + kNew + "\r\n\x1A\n",
       kDashLine + kNew + "\r\n\x1A\n"},
      {"Ctrl-Z cutting a kept header", kSep + "\r\n" + kNew + "\x1Atail",
       kDashLine + kNew + "\x1Atail"},
      {"Ctrl-Z before any separator", "\x1A" + kSep + "\r\n" + kNew + "\r\n",
       "\x1A" + kSep + "\r\n" + kNew + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(c.log), c.trimmed);
  }
}

// Stamps from 2044 on have the top bit set: they are still later than 2043.
TEST(TrimmedTextTest, CallsAcrossTheYear2044AreOrderedByTime) {
  const std::string dec30 = LogText::Header("12:00", "12/30/43", "Dec 30");
  const std::string jan1 = LogText::Header("00:05", "01/01/44", "Jan 1");
  const std::string jan3 = LogText::Header("09:00", "01/03/44", "Jan 3");
  const std::string log = kSep + "\r\n" + dec30 + "\r\n" + kSep + "\r\n" + jan1 + "\r\n" + kSep +
                          "\r\n" + jan3 + "\r\n";
  // Two days kept on 2 January 2044: the cutoff is 12/31/2043.
  EXPECT_EQ(TrimmedText(log, CutoffFor(2044, 1, 2, 2)),
            kDashes + "\r\n" + jan1 + "\r\n" + kSep + "\r\n" + jan3 + "\r\n");
  // A cutoff in 2044 drops the calls of 2043 and of 2044 before it.
  EXPECT_EQ(TrimmedText(log, CutoffFor(2044, 1, 4, 1)), kDashes + "\r\n" + jan3 + "\r\n");
}

TEST(TrimmedTextTest, FinderReportsWhereTheKeptPartStarts) {
  const std::string log = "pre\r\n" + kSep + "\r\n" + kOld + "\r\n" + kSep + "\r\n" + kNew + "\r\n";
  KeptCallFinder finder(MayCutoff());
  finder.Feed(log);
  EXPECT_EQ(finder.Finish(), (KeptStart{KeptStart::kCall, int64_t(log.find(kNew))}));

  KeptCallFinder atZ(MayCutoff());
  EXPECT_TRUE(atZ.Feed("pre\r\n" + kSep + "\r\n\x1A rest"));
  EXPECT_EQ(atZ.Finish(), (KeptStart{KeptStart::kTextEnd, int64_t(5 + kSep.size() + 2)}));
}

// Random logs fed in random pieces give the text of the whole.
TEST(TrimmedTextTest, PiecesOfAnySizeGiveTheSameText) {
  std::mt19937 random(19);
  const std::vector<std::string> lines = {
      kSep, kOld, kNew, kMidnight, "", "content", "-", std::string(300, 'L') + "05/05/92"};
  const std::vector<std::string> ends = {"\r\n", "\n", "\r\r\n", "\r"};
  for (int round = 0; round < 300; ++round) {
    std::string log;
    int n = int(random() % 30);
    for (int i = 0; i < n; ++i) {
      log += lines[random() % lines.size()] + ends[random() % ends.size()];
      if (random() % 40 == 0) log += "\x1A";
    }
    if (random() % 2) log += lines[random() % lines.size()];
    SCOPED_TRACE(round);
    const std::string whole = Text(log);

    KeptCallFinder finder(MayCutoff());
    size_t at = 0;
    while (at < log.size()) {
      size_t piece = 1 + random() % 40;
      if (finder.Feed(std::string_view(log).substr(at, piece))) break;
      at += piece;
    }
    KeptStart start = finder.Finish();
    TrimmedTextEncoder encoder(start);
    std::string out;
    for (size_t from = size_t(start.offset); from < log.size();) {
      size_t piece = 1 + random() % 40;
      encoder.Feed(std::string_view(log).substr(from, piece), out);
      from += piece;
    }
    encoder.Finish(out);
    EXPECT_EQ(out, whole);
  }
}

}  // namespace
}  // namespace vornix::activity::trimming
