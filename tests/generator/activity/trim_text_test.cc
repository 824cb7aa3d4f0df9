// The trimmed text worked out from a log's bytes: which call is the first
// to stay, line ends, Ctrl-Z, and that feeding the log in pieces of any size
// gives the same text as feeding it whole.
#include "generator/activity/trim/trim_text.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/generator/activity/trim_fixture.h"

namespace vornix::activity::trimming {
namespace {

// Checks the trimming of text in memory, with no log file involved. TrimmedText takes a whole log
// and a cutoff and gives the new text. The same work can be done in steps: KeptCallFinder is fed
// the log until it knows where the kept part starts, and TrimmedTextEncoder, made from that
// KeptStart, is fed the log from that offset and appends to an output string. Both need Finish
// after the last piece. The random test holds the two ways against each other.
const std::string kSep(40, '-');
const std::string kOld = LogText::Header("10:00", "05/04/92", "Old");
const std::string kNew = LogText::Header("00:01", "05/05/92", "New");
const std::string kMidnight = LogText::Header("00:00", "05/05/92", "Midnight");

// MayCutoff falls on 05/05/1992 just after midnight, so of the headers above kNew stays while kOld
// and kMidnight go.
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
      {"the header as the last line", kSep + "\r\n" + kNew + "\r\n", kDashLine + kNew + "\r\n"},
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

// Whatever follows the last line end may be a line the BBS is still writing:
// it goes over byte for byte, so that the rest the BBS appends completes it.
TEST(TrimmedTextTest, AnUnfinishedLastLineIsCarriedOverAsItIs) {
  struct Case {
    const char* what;
    std::string log;
    std::string trimmed;
  };
  const std::string kDashLine = kDashes + "\r\n";
  // The first part of a header whose date the BBS has not written yet.
  const std::string half = kNew.substr(0, kNew.size() - 4);
  const std::string halfOld = kOld.substr(0, kOld.size() - 4);
  const Case cases[] = {
      {"a content line without its end", kSep + "\r\n" + kNew + "\r\nlast",
       kDashLine + kNew + "\r\nlast"},
      {"a content line ending in CR", kSep + "\r\n" + kNew + "\r\nlast\r",
       kDashLine + kNew + "\r\nlast\r"},
      {"a content line after LF-only lines", kSep + "\n" + kNew + "\nlast",
       kDashLine + kNew + "\r\nlast"},
      {"a kept header whose date is whole", kSep + "\r\n" + kNew, kDashLine + kNew},
      {"a header half written after kept calls",
       kSep + "\r\n" + kNew + "\r\nx\r\n" + kSep + "\r\n" + half,
       kDashLine + kNew + "\r\nx\r\n" + kSep + "\r\n" + half},
      {"a header half written after old calls only: it stays with its separator",
       kSep + "\r\n" + kOld + "\r\nx\r\n" + kSep + "\r\n" + half, kDashLine + half},
      {"a header of an old call half written: its stamp cannot be told yet",
       kSep + "\r\n" + kOld + "\r\n" + kSep + "\r\n" + halfOld, kDashLine + halfOld},
      {"a separator begun after old calls goes over alone", kSep + "\r\n" + kOld + "\r\nx\r\n---",
       "---"},
      {"a content line of an old call goes over alone", kSep + "\r\n" + kOld + "\r\nZmodem do",
       "Zmodem do"},
      {"a log of one unfinished line", "Log star", "Log star"},
      {"a separator as the last line, without its end, goes over alone",
       kSep + "\r\n" + kOld + "\r\nx\r\n" + kSep, kSep},
      {"a CR without its LF after old calls goes over alone", kSep + "\r\n" + kOld + "\r\n\r",
       "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(c.log), c.trimmed);
  }
}

// The BBS writes a call in two parts and the trim comes between them: the
// trimmed log and the rest together read as the whole call would have, cut
// anywhere after a kept call, or anywhere but between the separator's line
// end and the header after old calls only (a log whose calls are all old
// and that ends with a separator becomes empty).
TEST(TrimmedTextTest, TheRestOfAHalfWrittenLineCompletesIt) {
  const std::string call = kSep + "\r\n" + kNew + "\r\nZmodem download (CPS = 1650)\r\n";
  const std::string kept = kSep + "\r\n" + kNew + "\r\nx\r\n";
  const std::string old = kSep + "\r\n" + kOld + "\r\nx\r\n";
  for (size_t cut = 1; cut < call.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(Text(kept + call.substr(0, cut)) + call.substr(cut),
              kDashes + "\r\n" + kNew + "\r\nx\r\n" + call);
    if (cut == kSep.size() + 2) continue;
    const std::string trimmed = Text(old + call.substr(0, cut)) + call.substr(cut);
    // The separator is the call's own, or the line of dashes once the header was begun.
    EXPECT_EQ(trimmed, cut < kSep.size() + 2 ? call : kDashes + call.substr(kSep.size()));
  }
}

// Stamps from 2044 on have the top bit set: they are still later than 2043.
TEST(TrimmedTextTest, CallsAcrossTheYear2044AreOrderedByTime) {
  const std::string dec30 = LogText::Header("12:00", "12/30/43", "Dec 30");
  const std::string jan1 = LogText::Header("00:05", "01/01/44", "Jan 1");
  const std::string jan3 = LogText::Header("09:00", "01/03/44", "Jan 3");
  // The first cutoff below lies in 2043 and the second in 2044, so stamps are compared with the
  // top bit of the cutoff both clear and set.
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
  // The offset is that of the header, not of its separator. The separator is left out of the kept
  // part because the encoder writes 80 dashes in its place.
  EXPECT_EQ(finder.Finish(), (KeptStart{KeptStart::kCall, int64_t(log.find(kNew))}));

  KeptCallFinder atZ(MayCutoff());
  // Feed returns true once the start is settled; here the Ctrl-Z settles it, although a separator
  // was waiting for its header.
  EXPECT_TRUE(atZ.Feed("pre\r\n" + kSep + "\r\n\x1A rest"));
  // 5 + 40 + 2 = 47 is the Ctrl-Z itself, so that byte belongs to the kept part.
  EXPECT_EQ(atZ.Finish(), (KeptStart{KeptStart::kTextEnd, int64_t(5 + kSep.size() + 2)}));
}

// Random logs fed in random pieces give the text of the whole.
TEST(TrimmedTextTest, PiecesOfAnySizeGiveTheSameText) {
  // A fixed seed, so that a failing round comes up again in the next run.
  std::mt19937 random(19);
  const std::vector<std::string> lines = {
      kSep, kOld, kNew, kMidnight, "", "content", "-", std::string(300, 'L') + "05/05/92"};
  // A lone CR ends no line, so the next line is joined to it. That gives separators and headers
  // with text stuck to them.
  const std::vector<std::string> ends = {"\r\n", "\n", "\r\r\n", "\r"};
  for (int round = 0; round < 300; ++round) {
    std::string log;
    int n = int(random() % 30);
    for (int i = 0; i < n; ++i) {
      log += lines[random() % lines.size()] + ends[random() % ends.size()];
      if (random() % 40 == 0) log += "\x1A";
    }
    // Leaves about half of the logs with a last line that has no end.
    if (random() % 2) log += lines[random() % lines.size()];
    SCOPED_TRACE(round);
    const std::string whole = Text(log);

    KeptCallFinder finder(MayCutoff());
    size_t at = 0;
    while (at < log.size()) {
      // At most 40 bytes, so a separator with its CR LF, 42 bytes, never fits in one piece. Cuts
      // also fall inside headers and between CR and LF.
      size_t piece = 1 + random() % 40;
      if (finder.Feed(std::string_view(log).substr(at, piece))) break;
      at += piece;
    }
    KeptStart start = finder.Finish();
    TrimmedTextEncoder encoder(start);
    std::string out;
    // The offset counts from the start of the log, not of a piece. The encoder therefore gets
    // bytes again that the finder has already seen.
    for (size_t from = size_t(start.offset); from < log.size();) {
      size_t piece = 1 + random() % 40;
      encoder.Feed(std::string_view(log).substr(from, piece), out);
      from += piece;
    }
    // Ends a last line that came without its line end; without this call such logs would differ
    // from the whole text.
    encoder.Finish(out);
    EXPECT_EQ(out, whole);
  }
}

}  // namespace
}  // namespace vornix::activity::trimming
