// The one-pass search of log lines against one substring search per text.
#include "generator/activity/scan/line_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sample/activity_log.h"
#include "tools/sample/sample_config.h"
#include "tools/sample/sample_sink.h"

namespace vornix::activity {
namespace {

using namespace std::string_literals;

constexpr size_t npos = std::string_view::npos;

// What one find per text says.
MultiSearch::Result Naive(const std::vector<std::string>& texts, std::string_view line,
                          size_t tracked) {
  MultiSearch::Result want;
  for (size_t i = 0; i < texts.size(); ++i) {
    // An empty text must leave its bit clear. Without this skip, find would report it at position
    // 0 of every line, even an empty one.
    if (texts[i].empty()) continue;
    size_t at = line.find(texts[i]);
    if (at == npos) continue;
    // Bit i stands for entry i, so two entries with the same text each get their own bit. A table
    // of 32 entries reaches bit 31, which the unsigned 1 can still be shifted into.
    want.entries |= uint32_t(1) << i;
    if (i == tracked) want.trackedAt = at;
  }
  return want;
}

// Find, after checking that the portable search finds the same. The line
// is searched in a block of its own size, so that the address sanitizer
// reports any read past its end.
MultiSearch::Result Find(const MultiSearch& search, std::string_view text) {
  // A std::string keeps a terminating zero after its bytes, so a read one past its end would go
  // unreported. This block ends with the line's last byte, and for an empty line it holds no
  // readable byte at all.
  auto block = std::make_unique<char[]>(text.size());
  std::copy(text.begin(), text.end(), block.get());
  std::string_view line(block.get(), text.size());
  MultiSearch::Result got = search.Find(line);
  MultiSearch::Result portable = search.FindPortable(line);
  // These checks have to be EXPECT: the ASSERT macros return without a value, which does not
  // compile in a function that returns a result. Callers that want to stop at a mismatch found
  // here ask HasFailure.
  EXPECT_EQ(portable.entries, got.entries) << "portable";
  EXPECT_EQ(portable.trackedAt, got.trackedAt) << "portable";
  return got;
}

MultiSearch::Result Find(const std::vector<std::string>& texts, std::string_view line,
                         size_t tracked) {
  // The views point into the caller's strings, which outlive the temporary search built from them.
  std::vector<std::string_view> views(texts.begin(), texts.end());
  return Find(MultiSearch(views, tracked), line);
}

void ExpectSame(const std::vector<std::string>& texts, std::string_view line, size_t tracked) {
  MultiSearch::Result want = Naive(texts, line, tracked);
  MultiSearch::Result got = Find(texts, line, tracked);
  EXPECT_EQ(got.entries, want.entries);
  EXPECT_EQ(got.trackedAt, want.trackedAt);
}

// Each case is checked against a mask written by hand and then against the naive search, so a
// mistake shared by both searches still shows. Entry 0 is the lowest bit: "Read Messages" holds
// the first four texts of its case but not the longer fifth, which gives 0b01111.
TEST(MultiSearchTest, FindsWhatOneSearchPerTextFinds) {
  const std::string line127 = std::string(105, 'x') + "Joined Conference ends";  // 127 bytes
  ASSERT_EQ(line127.size(), 127u);
  struct Case {
    std::string name;
    std::vector<std::string> texts;
    std::string line;
    uint32_t want;  // also checked against the naive search
    size_t tracked = MultiSearch::kNoEntry;
    size_t trackedAt = npos;
  } cases[] = {
      {"overlapping texts", {"abcab", "cabc", "bca", "abcabcx"}, "xabcabcx", 0b1111},
      {"overlap that only partly fits", {"abcabd"}, "abcabcabd", 0b1},
      {"prefixes and suffixes",
       {"Read", "Read Messages", "Messages", "ages", "Read Messages in"},
       "Read Messages",
       0b01111},
      {"at the very start and the very end", {"AB", "YZ", "Z", "A"}, "ABxxYZ", 0b1111},
      {"the whole line", {"whole line", "whole line!"}, "whole line", 0b01},
      {"a text longer than the line", {"abcd"}, "abc", 0},
      {"a text's start at the end of the line", {"abcd", "cd"}, "xxabc", 0},
      {"repeated bytes", {"aaa", "aaaa", "aa", "aab", "aaaaaa"}, "aaaaab", 0b01111},
      {"repeated bytes, one short", {"aaaa"}, "aaa", 0},
      {"bytes of 128 and above",
       {"\xB0\xB1", "\xFF", "\x80\x80\x80", "\xB1\xB0"},
       "\xB0\xB0\xB1 \xFF\x80\x80",
       0b0011},
      {"zero bytes in texts and line", {"a\0"s, "\0b"s, "\0"s}, "xa\0b"s, 0b111},
      {"a zero byte past the end never matches", {"a\0"s, "a\0\0"s}, "xa", 0},
      {"texts of one byte", {"(", "x", ")", " "}, "x(", 0b0011},
      {"identical texts in two entries", {"Zmodem", "Ymodem", "Zmodem"}, "via Zmodem", 0b101},
      {"empty texts never match", {"", "a", ""}, "a", 0b010},
      {"empty line", {"a", ""}, "", 0},
      {"texts of the largest size",
       {"abcdefghijklmnopqrstuvwx", "bcdefghijklmnopqrstuvwxy"},
       "-abcdefghijklmnopqrstuvwx",
       0b01},
      {"a 127-byte line",
       {"Joined Conference", "ends", "s", "Joined Conference ends!"},
       line127,
       0b0111},
      {"a long line", {"tail", "head", "tai"}, "head" + std::string(400, '.') + "tail", 0b111},
      {"first of two reports", {"(CPS ="}, "a (CPS = 1) b (CPS = 2)", 0b1, 0, 2},
      {"tracked entry shares its text", {"(CPS =", "x", "(CPS ="}, "x(CPS =", 0b111, 2, 1},
      {"tracked entry absent", {"(CPS =", "x"}, "x(CPS", 0b10, 0, npos},
      {"32 entries", {}, "", 0},
  };
  // The last case: 32 texts "a".."z" and more, all in the line.
  Case& all = cases[std::size(cases) - 1];
  // The 32 one-byte texts run from 'A' (65) to the backquote (96). The line then gets those with
  // an even index, so bits 0, 2, 4 up to 30 are expected, which is 0x55555555.
  for (int i = 0; i < 32; ++i) all.texts.push_back(std::string(1, char('A' + i)));
  for (int i = 0; i < 32; i += 2) all.line += char('A' + i);
  all.want = 0x55555555;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultiSearch::Result got = Find(c.texts, c.line, c.tracked);
    EXPECT_EQ(got.entries, c.want);
    EXPECT_EQ(got.trackedAt, c.trackedAt);
    ExpectSame(c.texts, c.line, c.tracked);
  }
}

// Random tables and lines over a small alphabet, so that texts overlap, repeat
// and share prefixes; lines carry whole and partial copies of the texts.
TEST(MultiSearchTest, AgreesWithOneSearchPerTextOnRandomTablesAndLines) {
  // The fixed seed and the plain remainder in pick, in place of a library distribution whose
  // results vary between implementations, give the same tables each time, so a reported table and
  // line number can be found again.
  std::mt19937 random(20261222);
  // The s suffix keeps the zero byte at the end as an eighth character; a plain literal would be
  // cut off there.
  const std::string alphabet = "ab( =\x80\xFF\0"s;
  // Returns 0 to n - 1. n must not be 0, which is why the callers below test for an empty table
  // before they pick from it.
  auto pick = [&](size_t n) { return size_t(random() % n); };
  auto text = [&](size_t size) {
    std::string t;
    for (size_t i = 0; i < size; ++i) t += alphabet[pick(alphabet.size())];
    return t;
  };
  for (int table = 0; table < 300; ++table) {
    std::vector<std::string> texts(pick(MultiSearch::kMaxEntries + 1));
    // Mostly short texts (they occur), some up to the largest size.
    for (std::string& t : texts)
      t = text(pick(4) == 0 ? pick(MultiSearch::kMaxTextSize + 1) : pick(5));
    // Makes two entries share one text, so that a search reporting a single entry per text would
    // fail.
    if (texts.size() >= 2 && pick(3) == 0) texts[1] = texts[0];
    const size_t tracked =
        texts.empty() || pick(4) == 0 ? MultiSearch::kNoEntry : pick(texts.size());
    std::vector<std::string_view> views(texts.begin(), texts.end());
    // One search serves all 100 lines of its table, so anything it carried over from one line to
    // the next would show up as a difference.
    const MultiSearch search(views, tracked);
    for (int l = 0; l < 100; ++l) {
      std::string line = text(pick(40));
      // Goes on two times out of three, which adds about two texts to a line on average. A quarter
      // of them are cut to a prefix of random length, from nothing up to the whole text.
      while (!texts.empty() && pick(3) != 0) {
        const std::string& t = texts[pick(texts.size())];
        line += pick(4) == 0 ? t.substr(0, pick(t.size() + 1)) : t;
        line += text(pick(4));
      }
      // The min means that resize can shorten a line but not pad it with zero bytes. A cut may
      // also split a text at the end of the line, leaving a start that must not match.
      line.resize(pick(8) == 0 ? std::min<size_t>(line.size(), 300)
                               : std::min<size_t>(line.size(), 127));
      MultiSearch::Result want = Naive(texts, line, tracked);
      MultiSearch::Result got = Find(search, line);
      // HasFailure brings in the checks made inside Find, so a difference between the two searches
      // also gets the table and line number. The return keeps one fault from being reported
      // thousands of times.
      if (got.entries != want.entries || got.trackedAt != want.trackedAt || HasFailure()) {
        ADD_FAILURE() << "table " << table << ", line " << l << ": got " << got.entries << "@"
                      << got.trackedAt << ", want " << want.entries << "@" << want.trackedAt;
        return;
      }
    }
  }
}

// Texts of 1 to 4 bytes at every position of lines of every length up to
// well past the 16 positions the SIMD sifting takes at a time: the blocks,
// the last block that overlaps the one before and the positions at the end.
TEST(MultiSearchTest, FindsATextAtEveryPositionOfEveryLength) {
  // Each of the first four texts begins with the one before it, so placing the text of size k sets
  // bits 0 to k - 1: "Qrs" gives 0b0111. The lowercase "q" is a separate text used as the second
  // match.
  const std::vector<std::string> texts = {"Q", "Qr", "Qrs", "Qrst", "q"};
  std::vector<std::string_view> views(texts.begin(), texts.end());
  for (size_t tracked = 0; tracked < texts.size(); ++tracked) {
    const MultiSearch search(views, tracked);
    for (size_t n = 0; n <= 70; ++n) {
      for (size_t size = 1; size <= 4; ++size) {
        // Written as a sum because n - size would wrap around for lines shorter than the text.
        // Such lines simply get no position.
        for (size_t at = 0; at + size <= n; ++at) {
          std::string line(n, '.');
          line.replace(at, size, texts[size - 1]);
          // Leaves at least one dot between the two texts. With size 3 at position 2, a line of 7
          // gets its "q" at 6, while a line of 6 gets none.
          if (at + size + 1 < n) line[n - 1] = 'q';  // a second text after the first
          SCOPED_TRACE("n " + std::to_string(n) + ", \"" + line + "\"");
          MultiSearch::Result want = Naive(texts, line, tracked);
          MultiSearch::Result got = Find(search, line);
          ASSERT_EQ(got.entries, want.entries);
          ASSERT_EQ(got.trackedAt, want.trackedAt);
        }
      }
    }
  }
}

TEST(MultiSearchTest, RefusesWhatItCannotHold) {
  std::vector<std::string_view> many(MultiSearch::kMaxEntries + 1, "a");
  // The braces matter: with parentheses the statement would declare a new variable named many and
  // not construct a search from the list. The last check has two arguments and cannot be read that
  // way.
  EXPECT_THROW(MultiSearch{many}, std::invalid_argument);
  // 25 letters, one more than the 24 of the longest texts accepted in the cases above.
  std::vector<std::string_view> longText = {std::string_view("abcdefghijklmnopqrstuvwxy")};
  EXPECT_THROW(MultiSearch{longText}, std::invalid_argument);
  std::vector<std::string_view> one = {"a"};
  EXPECT_THROW(MultiSearch(one, 1), std::invalid_argument);
}

// What the content-line parser looks for, one search per text.
ContentMatches NaiveContent(const SearchData& search, std::string_view line) {
  ContentMatches want;
  want.newUser = line.find("New user added") != npos;
  // Needs no test for a miss, since find's npos is also the expected value for a line without a
  // report. With several reports the first one counts.
  want.cpsAt = line.find("(CPS =");
  for (int k = 0; k < kProtocolEntries; ++k) {
    std::string_view t = search.ProtocolSearch[k].view();
    if (!t.empty() && line.find(t) != npos) want.protocols |= uint32_t(1) << k;
  }
  for (int k = 0; k < kActivityEntries; ++k) {
    std::string_view t = search.ActivitySearch[k].view();
    if (!t.empty() && line.find(t) != npos) want.activities |= uint32_t(1) << k;
  }
  return want;
}

// Sets a bit for each speed text found, not just the best one, so a text contained in another is
// reported with it.
uint32_t NaiveHeader(const SearchData& search, std::string_view line) {
  uint32_t want = 0;
  for (int i = 0; i < kBaudEntries; ++i) {
    std::string_view t = search.BaudOutput[i].view();
    if (!t.empty() && line.find(t) != npos) want |= uint32_t(1) << i;
  }
  return want;
}

void ExpectContent(const ContentMatches& got, const ContentMatches& want) {
  EXPECT_EQ(got.newUser, want.newUser);
  EXPECT_EQ(got.cpsAt, want.cpsAt);
  EXPECT_EQ(got.protocols, want.protocols);
  EXPECT_EQ(got.activities, want.activities);
}

TEST(LineMatcherTest, NamesEachTableEntryByItsIndex) {
  // Entries left unset are empty and match nothing, yet they still take up their index: the bits
  // follow the table position, not the number of filled entries.
  SearchData s;
  s.BaudOutput[0].Set("2400");
  s.BaudOutput[2].Set("14400");
  s.BaudOutput[4].Set("400");
  s.ProtocolSearch[0].Set("Zmodem");
  s.ProtocolSearch[6].Set("(CPS");  // a protocol text inside the CPS report
  s.ActivitySearch[0].Set("Downloaded");
  s.ActivitySearch[3].Set("New user");  // a part of the new-user text
  s.ActivitySearch[16].Set("Zmodem");   // the same text as a protocol
  const LineMatcher matcher(s);

  // "14400" also contains "400", hence bits 2 and 4. In the next line "2400" contains it too,
  // hence bits 0 and 4.
  EXPECT_EQ(matcher.MatchHeader("12:00 A [1] - B at 14400 baud on 01/02/26"), 0b10100u);
  EXPECT_EQ(matcher.MatchHeader("12:00 A [1] - B at 2400 baud on 01/02/26"), 0b10001u);
  EXPECT_EQ(matcher.MatchHeader("12:00 A [1] - Local on 01/02/26"), 0u);

  // In the first case the report starts at position 31. Protocols 0 and 6 match because "(CPS"
  // lies inside the report, and activities 0 and 16 give 0x10001, as "Zmodem" must count in both
  // tables.
  struct Case {
    std::string line;
    ContentMatches want;
  } cases[] = {
      {"   Downloaded A.ZIP via Zmodem (CPS = 1650)", {false, 31, 0b1000001, 0x10001}},
      {"   New user added", {true, npos, 0, 0b1000}},
      {"(CPS =(CPS =", {false, 0, 0b1000000, 0}},
      {"   Logged off", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ExpectContent(matcher.MatchContent(c.line), c.want);
    ExpectContent(matcher.MatchContent(c.line), NaiveContent(s, c.line));
  }
}

// Random tables that take the fixed texts in, too, on lines made of the
// tables' texts.
TEST(LineMatcherTest, AgreesWithOneSearchPerTextOnRandomTables) {
  std::mt19937 random(1650);
  auto pick = [&](size_t n) { return size_t(random() % n); };
  // Some pieces are parts of others, and joined pieces can form a fixed text: "(CPS", " " and "= "
  // in a row make a report.
  const std::vector<std::string> pieces = {
      "New user added", "New user", "(CPS =", "(CPS", "= ", "Zmodem", "modem", "Read",
      "Read Messages",  "\xB3",     "14400",  "400",  "4",  "e",      " "};
  auto piece = [&]() { return pieces[pick(pieces.size())]; };
  for (int table = 0; table < 200; ++table) {
    SearchData s;
    // Leaves about one field in five empty and joins two pieces in about a third of the others.
    // The naive searches read the texts back from the tables, so they compare with what the fields
    // really hold.
    auto fill = [&](auto& field) {
      if (pick(5) != 0) field.Set(piece() + (pick(3) == 0 ? piece() : ""));
    };
    for (auto& t : s.BaudOutput) fill(t);
    for (auto& t : s.ProtocolSearch) fill(t);
    for (auto& t : s.ActivitySearch) fill(t);
    const LineMatcher matcher(s);
    for (int l = 0; l < 50; ++l) {
      std::string line;
      while (line.size() < 127 && pick(6) != 0) line += piece();
      line.resize(std::min<size_t>(line.size(), 127));
      SCOPED_TRACE("table " + std::to_string(table) + ": " + line);
      ExpectContent(matcher.MatchContent(line), NaiveContent(s, line));
      EXPECT_EQ(matcher.MatchHeader(line), NaiveHeader(s, line));
      if (HasFailure()) return;
    }
  }
}

TEST(LineMatcherTest, AgreesWithOneSearchPerTextOnASampleLog) {
  sample::StringSink sink;
  sample::NodeLogPlan plan;
  plan.calls = 3000;
  plan.minutes = 30 * 1440;
  plan.lastMinute = plan.minutes;
  plan.users = 1000;
  plan.files = 1000;
  sample::WriteNodeLog(sink, plan);
  const SearchData s = sample::SampleSearchData();
  const LineMatcher matcher(s);
  std::string_view text = sink.text();
  int lines = 0, matched = 0;
  while (!text.empty()) {
    size_t end = text.find("\r\n");
    // The search sees at most 127 bytes, but the whole line is removed below, so the rest of a
    // long line is not taken for a new one.
    std::string_view line = text.substr(0, std::min<size_t>(end, 127));
    // Without the npos test, a last line with no line end would remove npos + 2 bytes, which wraps
    // around to 1, and the loop would go over its tail again byte by byte.
    text.remove_prefix(end == npos ? text.size() : end + 2);
    ContentMatches want = NaiveContent(s, line);
    ContentMatches got = matcher.MatchContent(line);
    ASSERT_EQ(got.protocols, want.protocols) << line;
    ASSERT_EQ(got.activities, want.activities) << line;
    ASSERT_EQ(got.cpsAt, want.cpsAt) << line;
    ASSERT_EQ(got.newUser, want.newUser) << line;
    ASSERT_EQ(matcher.MatchHeader(line), NaiveHeader(s, line)) << line;
    ++lines;
    matched += got.activities != 0;
  }
  // The log really exercised the tables.
  EXPECT_GT(lines, 10000);
  // Guards against a sample whose lines match nothing, where both searches would agree without
  // proving much. A line counts once, however many activities it matches.
  EXPECT_GT(matched, lines / 4);
}

}  // namespace
}  // namespace vornix::activity
