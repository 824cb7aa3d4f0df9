// The who-called-yesterday bulletin, byte for byte.
#include "generator/activity/bulletins/who_called_bulletin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/bulletin_writer.h"
#include "platform/file.h"
#include "tests/support/temp_dir.h"

namespace vornix::activity {
namespace {

// Box lines spelled with their code page 437 bytes.
const std::string kTop = " @1F@\xD5" + std::string(73, '\xCD') + "\xB8@07@";
const std::string kRule = " @1F@\xC6" + std::string(73, '\xCD') + "\xB5@07@";
const std::string kBottom = " @1F@\xD4" + std::string(73, '\xCD') + "\xBE@07@";
const std::string kHeading =
    " @1F@\xB3@1A@ New Time  Who                      From                     Node  Baud "
    "@1F@ \xB3@07@";
const std::string kTitle = "                              @0F@ Who Called Yesterday";
const std::string kFoot =
    "                                      Vornix v4.1 - BBS Bulletin Generator";

std::string Summary(const std::string& newUsers, const std::string& calls) {
  return " @1F@\xB3@1A@           There were " + newUsers + " new users yesterday from " + calls +
         " calls.            @1F@\xB3@07@";
}

std::string Row(const std::string& visible) {
  return " @1F@\xB3@1E@" + visible + "@1F@\xB3@07@";
}

CallerEntry Entry(const std::string& time, const std::string& name, const std::string& from,
                  const std::string& node, const std::string& baud, char mark = ' ') {
  CallerEntry e;
  e.NewUserMark = mark;
  e.LoginTime.Set(time);
  e.CallerName.Set(name);
  e.CallerFrom.Set(from);
  e.NodeText.Set(node);
  e.BaudText.Set(baud);
  return e;
}

std::vector<std::string> Lines(const CallerList& list) {
  StringSink sink;
  WriteWhoCalled(list, sink);
  return sink.lines();
}

// Visible width of a bulletin line: display codes take no room.
size_t VisibleWidth(const std::string& line) {
  size_t n = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '@' && i + 3 < line.size() && line[i + 3] == '@' &&
        isxdigit(static_cast<unsigned char>(line[i + 1])) &&
        isxdigit(static_cast<unsigned char>(line[i + 2]))) {
      i += 3;
      continue;
    }
    ++n;
  }
  return n;
}

TEST(WhoCalledTest, EmptyList) {
  CallerList list;
  EXPECT_EQ(Lines(list),
            (std::vector<std::string>{"@CLS@", kTitle, kTop, kHeading, kRule, kRule,
                                      Summary("  0", "  0"), kBottom, kFoot, "@PAUSE@"}));
}

TEST(WhoCalledTest, EntriesInListOrderWithTheirColumns) {
  CallerList list;
  InsertCaller(list, 200, Entry("15:00", "Jane Doe", "Shelbyville", "  1", "2400"));
  InsertCaller(list, 100, Entry("14:05", "John Smith", "Springfield, IL", " 12", "14400", '*'));
  // 24 characters fill the column; the blank after it still separates.
  InsertCaller(
      list, 300,
      Entry("23:59", "Abcdefghijklmnopqrstuvwx", "Abcdefghijklmnopqrstuvwx", "255", "2400"));
  std::vector<std::string> want = {
      "@CLS@",
      kTitle,
      kTop,
      kHeading,
      kRule,
      Row("  *  14:05 John Smith               Springfield, IL           12   14400 "),
      Row("     15:00 Jane Doe                 Shelbyville                1    2400 "),
      Row("     23:59 Abcdefghijklmnopqrstuvwx Abcdefghijklmnopqrstuvwx 255    2400 "),
      kRule,
      Summary("  1", "  3"),
      kBottom,
      kFoot,
      "@PAUSE@"};
  std::vector<std::string> got = Lines(list);
  EXPECT_EQ(got, want);
  for (size_t i = 2; i + 2 < got.size(); ++i) EXPECT_EQ(VisibleWidth(got[i]), 76u) << got[i];
}

// A caller's name and town reach other callers' screens: they must not clear
// them, pause them or send them terminal controls. The columns stay.
TEST(WhoCalledTest, CallersTextsCannotActAsCodesOrControls) {
  CallerList list;
  InsertCaller(list, 1, Entry("10:00", "@CLS@Evil", "\x1b[2J\x1b[31mRed", "  1", "2400"));
  InsertCaller(list, 2, Entry("10:01", "Bob @ Home", "joe@bbs.org", "  1", "2400"));
  InsertCaller(list, 3, Entry("10:02", "x@PAUSE@y\a", "Town@1F@", "  2", "2400"));
  InsertCaller(list, 4, Entry("1\x0c:03", "Abcdefghijklmnopqrstu@07", "@", "  2", "2400"));
  std::vector<std::string> got = Lines(list);
  ASSERT_EQ(got.size(), 14u);
  EXPECT_EQ(got[5],
            Row("     10:00 ?CLS@Evil                 [2J [31mRed               1    2400 "));
  EXPECT_EQ(got[6],
            Row("     10:01 Bob @ Home               joe@bbs.org                1    2400 "));
  EXPECT_EQ(got[7],
            Row("     10:02 x?PAUSE@y                Town?1F@                   2    2400 "));
  EXPECT_EQ(got[8],
            Row("     1 :03 Abcdefghijklmnopqrstu@07 @                          2    2400 "));
}

TEST(WhoCalledTest, FirstPageHoldsFifteenCallsLaterPagesSixteen) {
  const std::vector<std::string> pageBreak = {kBottom, "@PAUSE@", "@CLS@", kTop, kHeading, kRule};
  for (int calls : {15, 16, 31, 32}) {
    SCOPED_TRACE(calls);
    CallerList list;
    for (int i = 1; i <= calls; ++i)
      InsertCaller(list, i, Entry("10:00", "Caller " + std::to_string(i), "Town", "  1", "2400"));
    std::vector<std::string> got = Lines(list);
    // Rows of calls 16, 32, ... come right after a page break.
    std::vector<size_t> rowsAfterBreak;
    size_t row = 0;
    for (size_t i = 5; i < got.size(); ++i) {
      if (got[i].find("Caller ") == std::string::npos) continue;
      ++row;
      if (i >= 6 &&
          std::vector<std::string>(got.begin() + long(i) - 6, got.begin() + long(i)) == pageBreak)
        rowsAfterBreak.push_back(row);
    }
    EXPECT_EQ(row, size_t(calls));
    std::vector<size_t> want;
    for (size_t r = 16; r <= size_t(calls); r += 16) want.push_back(r);
    EXPECT_EQ(rowsAfterBreak, want);
    // The title comes once, and one @PAUSE@ per page.
    EXPECT_EQ(std::count(got.begin(), got.end(), kTitle), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), std::string("@PAUSE@")), long(want.size()) + 1);
  }
}

TEST(WhoCalledTest, CountsWiderThanThreeDigitsGrowTheSummary) {
  CallerList list;
  for (int i = 0; i < 1000; ++i)
    InsertCaller(list, i, Entry("10:00", "A", "B", "  1", "2400", i % 4 == 0 ? '*' : ' '));
  std::vector<std::string> got = Lines(list);
  EXPECT_EQ(got[got.size() - 4], Summary("250", "1000"));
}

// A field of a listed call and how its column shows it, before padding.
struct Shown {
  std::string text;
  std::string shown;
};

// Texts that would act as display codes or controls, and how a row shows
// them (as the row tests above spell them out).
const Shown kOddTimes[] = {{"1\x0c:03", "1 :03"}, {"\x1b:\x07", " : "}};
const Shown kOddNames[] = {{"@CLS@Evil", "?CLS@Evil"},
                           {"x@PAUSE@y\a", "x?PAUSE@y "},
                           {"Abcdefghijklmnopqrstu@07", "Abcdefghijklmnopqrstu@07"},
                           {"Bob @ Home", "Bob @ Home"},
                           {"@1F:@Ann", "?1F:@Ann"}};
const Shown kOddFroms[] = {{"\x1b[2J\x1b[31mRed", " [2J [31mRed"},
                           {"Town@1F@", "Town?1F@"},
                           {"joe@bbs.org", "joe@bbs.org"},
                           {"@", "@"},
                           {"Del\x7F", "Del "}};

// One listed call as the test made it: the entry and each column's text.
struct MadeCall {
  PackedStamp stamp;
  CallerEntry entry;
  Shown time, name, from;
};

std::string Right(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}
std::string Left(const std::string& text, size_t width) {
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

// The bulletin as its lines are laid out, one call after the other (calls in
// time order): what the rounds of rows formatted side by side must come to,
// byte for byte.
std::string PlainBulletin(const std::vector<MadeCall>& calls) {
  std::string text;
  auto line = [&](const std::string& l) { text += l + "\r\n"; };
  for (const std::string& l : {std::string("@CLS@"), kTitle, kTop, kHeading, kRule}) line(l);
  int count = 0, newUsers = 0;
  for (const MadeCall& call : calls) {
    const CallerEntry& e = call.entry;
    ++count;
    newUsers += e.NewUserMark == '*';
    if (count % 16 == 0)
      for (const std::string& l :
           {kBottom, std::string("@PAUSE@"), std::string("@CLS@"), kTop, kHeading, kRule})
        line(l);
    line(Row(Right(std::string(1, e.NewUserMark), 3) + Right(call.time.shown, 7) + " " +
             Left(call.name.shown, 24) + " " + Left(call.from.shown, 24) +
             Right(e.NodeText.str(), 4) + Right(e.BaudText.str(), 8) + " "));
  }
  line(kRule);
  line(Summary(Right(std::to_string(newUsers), 3), Right(std::to_string(count), 3)));
  for (const std::string& l : {kBottom, kFoot, std::string("@PAUSE@")}) line(l);
  return text;
}

// Enough calls for several rounds on every number of threads, with fields of
// every length, speed texts wider than their column and, now and then, texts
// with display codes or control bytes, which the rows defuse.
TEST(WhoCalledTest, RowsFormattedOnAnyNumberOfThreadsAreTheLinesOneAfterTheOther) {
  std::mt19937 random(1650);
  // Letters, digits, blanks and punctuation other than "@" show as they are.
  const std::string plainBytes =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 :[]-.,'&\xB3\xE9";
  auto plain = [&](size_t most) {
    std::string t(random() % (most + 1), 'a');
    for (char& c : t) c = plainBytes[random() % plainBytes.size()];
    return Shown{t, t};
  };
  auto field = [&](size_t most, const auto& odd) {
    return random() % 10 == 0 ? odd[random() % std::size(odd)] : plain(most);
  };
  // Each node's calls in time order, the nodes' times interleaved.
  std::vector<MadeCall> calls;
  for (int node = 1; node <= 16; ++node) {
    for (int i = 0; i < 9000; ++i) {
      MadeCall call{PackedStamp(i * 16 + node),
                    {},
                    field(5, kOddTimes),
                    field(24, kOddNames),
                    field(24, kOddFroms)};
      call.entry = Entry(call.time.text, call.name.text, call.from.text, plain(3).text,
                         plain(random() % 50 == 0 ? 10 : 7).text, random() % 7 == 0 ? '*' : ' ');
      calls.push_back(call);
    }
  }
  CallerList list;
  for (const MadeCall& call : calls) InsertCaller(list, call.stamp, call.entry);
  std::sort(calls.begin(), calls.end(),
            [](const MadeCall& a, const MadeCall& b) { return a.stamp < b.stamp; });
  const std::string want = PlainBulletin(calls);
  for (unsigned threads : {1u, 2u, 3u, 16u}) {
    SCOPED_TRACE(threads);
    StringSink sink;
    WriteWhoCalled(list, sink, threads);
    EXPECT_TRUE(sink.text() == want);
  }
  // The same lines one at a time, as a sink without a block write takes them.
  class LineByLine final : public LineSink {
   public:
    std::string text;

   protected:
    void Put(std::string_view line) override { (text += line) += "\r\n"; }
  } lines;
  WriteWhoCalled(list, lines, 4);
  EXPECT_TRUE(lines.text == want);
}

TEST(WhoCalledTest, FileIsReplacedAndLinesEndInCrLf) {
  testing::TempDir dir;
  dir.Write("WHOYEST.BBS", std::string(5000, 'x'));
  CallerList list;
  HostEnv env;
  WriteBulletin(env, dir / "WHOYEST.BBS", [&](LineSink& out) { WriteWhoCalled(list, out); });
  std::string want;
  for (const std::string& line : Lines(list)) want += line + "\r\n";
  EXPECT_EQ(dir.Read("WHOYEST.BBS"), want);
}

}  // namespace
}  // namespace vornix::activity
