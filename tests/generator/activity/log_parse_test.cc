// The whole parse of a log, with the search texts found in one pass, against
// the same parse written with one substring search per text: the same
// counts, the same listed calls, over random search tables and random logs;
// and the fields of the headers against what the log's writer put in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "generator/activity/scan/call_block.h"
#include "generator/activity/scan/log_line.h"
#include "platform/text_reader.h"
#include "tests/support/temp_dir.h"

namespace vornix::activity {
namespace {

// What a header of the plain shape ("HH:MM Caller n [d] - Town, ST at SPEED
// ... on MM/DD/26") holds, as the log's writer put it in its places.
struct WrittenHeader {
  PackedStamp stamp = 0;
  std::string time, name, from;
};
using WrittenHeaders = std::map<std::string, WrittenHeader>;

// A listed call as one text: its stamp and every field.
std::string Describe(PackedStamp stamp, const CallerEntry& e) {
  return std::to_string(stamp) + "|" + e.NewUserMark + "|" + e.LoginTime.str() + "|" +
         e.CallerName.str() + "|" + e.NodeText.str() + "|" + e.CallerFrom.str() + "|" +
         e.BaudText.str();
}

// The parse with one search per text, as the reading of log lines is
// described: every text looked for on its own with find.
namespace per_text {

void Add(int32_t& counter, int32_t amount) {
  counter = int32_t(uint32_t(counter) + uint32_t(amount));
}

bool Has(std::string_view line, std::string_view text) {
  return !text.empty() && line.find(text) != std::string_view::npos;
}

int64_t Position(std::string_view line, std::string_view part) {
  size_t at = line.find(part);
  return at == std::string_view::npos ? 0 : int64_t(at) + 1;
}

ParsedHeader Header(std::string_view line, const SearchData& search, NodeStats& record, int node) {
  ParsedHeader header;
  CallerEntry& entry = header.Entry;
  entry.BaudText.Set("Local");
  for (int i = 0; i < kBaudEntries; ++i) {
    if (!Has(line, search.BaudOutput[i].view())) continue;
    header.BaudIndex = i;
    entry.BaudText.Set(search.BaudOutput[i].view());
    Add(record.BaudCalls[i], 1);
  }
  entry.LoginTime.Set(line.substr(0, 5));
  int64_t open = Position(line, "[");
  if (open - 8 >= 1) entry.CallerName.Set(line.substr(6, size_t(open - 8)));
  int64_t start = Position(line, "]") + 4;
  int64_t at = Position(line, " at");
  int64_t stop = at > start - 2 ? at - 1 : Position(line, " on ") - 1;
  if (stop >= start && start <= int64_t(line.size()))
    entry.CallerFrom.Set(line.substr(size_t(start - 1), size_t(stop - start + 1)));
  entry.NodeText.Set(PadLeft(node, 3, ' '));
  return header;
}

void Content(std::string_view line, NodeStats& record, const SearchData& search, int baudIndex,
             char& mark) {
  if (Has(line, "New user added")) mark = '*';
  bool accepted = false;
  int32_t cps = 0;
  const size_t report = line.find("(CPS =");
  if (report != std::string_view::npos && baudIndex != kNoBaudEntry) {
    size_t from = report + 7;
    size_t to = line.size() - 1;
    // No number, or a negative one, is no report.
    const int32_t value = from < to ? ReadNumber(line.substr(from, to - from)).value_or(-1) : -1;
    int64_t limit = ReadNumber(search.BaudOutput[baudIndex].view()).value_or(0);
    if (value >= 0 && 3 * limit > value) {
      accepted = true;
      cps = value;
      Add(record.BaudCps[baudIndex], cps);
      Add(record.BaudCpsCount[baudIndex], 1);
    }
  }
  for (int k = 0; k < kProtocolEntries; ++k) {
    if (!Has(line, search.ProtocolSearch[k].view())) continue;
    Add(record.ProtocolUses[k], 1);
    if (accepted) {
      Add(record.ProtocolCps[k], cps);
      Add(record.ProtocolCpsCount[k], 1);
    }
  }
  for (int k = 0; k < kActivityEntries; ++k)
    if (Has(line, search.ActivitySearch[k].view())) Add(record.ActivityCount[k], 1);
}

void SkipPastSeparator(TextReader& log) {
  while (!log.AtEnd())
    if (IsSeparatorLine(log.ReadLine())) return;
}

// One call block; listed calls are appended to listed as text. A header the
// log's writer put together from known fields is checked against them: its
// stamp, and for a new call its time, name and place.
void CallBlock(TextReader& log, const SearchData& search, NodeStats& newCalls, int node,
               std::vector<std::string>& listed, CallWindow& window, const WrittenHeaders& written,
               int& checked) {
  if (log.AtEnd()) return;
  std::string header = log.ReadLine();
  if (header.find('[') == std::string::npos) return SkipPastSeparator(log);
  PackedStamp stamp = ParseStamp(header);
  const auto known = written.find(header);
  if (known != written.end()) {
    EXPECT_EQ(stamp, known->second.stamp) << header;
  }
  const CallAge age = stamp == 0 ? CallAge::kCounted : JudgeCall(stamp, window);
  if (age == CallAge::kFuture) ++window.Deferred;
  if (age != CallAge::kNew) return SkipPastSeparator(log);
  if (StampBefore(newCalls.LastStamp, stamp)) newCalls.LastStamp = stamp;
  if (newCalls.SinceStamp == 0) newCalls.SinceStamp = stamp;
  ParsedHeader parsed = Header(header, search, newCalls, node);
  if (known != written.end()) {
    EXPECT_EQ(parsed.Entry.LoginTime.str(), known->second.time) << header;
    EXPECT_EQ(parsed.Entry.CallerName.str(), known->second.name) << header;
    EXPECT_EQ(parsed.Entry.CallerFrom.str(), known->second.from) << header;
    ++checked;
  }
  char mark = ' ';
  const bool evaluate = parsed.Entry.BaudText.view() != "Local";
  while (!log.AtEnd()) {
    std::string line = log.ReadLine();
    if (IsSeparatorLine(line)) break;
    if (evaluate) Content(line, newCalls, search, parsed.BaudIndex, mark);
  }
  if (parsed.BaudIndex != kNoBaudEntry) {
    parsed.Entry.NewUserMark = mark;
    // In stamp order; of equal stamps the one listed last comes first.
    auto at = std::find_if(listed.begin(), listed.end(), [&](const std::string& text) {
      return !StampBefore(PackedStamp(std::stol(text)), stamp);
    });
    listed.insert(at, Describe(stamp, parsed.Entry));
  }
}

}  // namespace per_text

// Pieces of texts over which tables and lines are drawn, so that texts
// overlap, repeat, hold one another and sit in the speed and CPS fields.
const std::vector<std::string> kPieces = {"New user added",
                                          "New user",
                                          "(CPS =",
                                          "(CPS",
                                          "= ",
                                          "Zmodem",
                                          "modem",
                                          "Ymodem",
                                          "Read",
                                          "Read Messages",
                                          "\xB3",
                                          "14400",
                                          "2400",
                                          "400",
                                          "4",
                                          "14.4K",
                                          "Local",
                                          "e",
                                          " at",
                                          " on ",
                                          "[",
                                          "]",
                                          "Download",
                                          "ed"};

class RandomLog {
 public:
  explicit RandomLog(uint32_t seed) : random_(seed) {}

  size_t Pick(size_t n) { return size_t(random_() % n); }
  const std::string& Piece() { return kPieces[Pick(kPieces.size())]; }

  SearchData Tables() {
    SearchData s;
    auto fill = [&](auto& field) {
      if (Pick(4) != 0) field.Set(Piece() + (Pick(3) == 0 ? Piece() : ""));
    };
    for (auto& t : s.BaudOutput) {
      // Mostly speeds, which CPS reports are measured against.
      if (Pick(3) != 0)
        t.Set(std::to_string(300 * (1 + Pick(64))));
      else
        fill(t);
    }
    for (auto& t : s.ProtocolSearch) fill(t);
    for (auto& t : s.ActivitySearch) fill(t);
    return s;
  }

  // Lines of about a hundred calls: headers with and without speeds, "[" or
  // a readable date, stamps mostly rising over a few months; content lines
  // of pieces, CPS reports of every kind, lines longer than the 127 the
  // reader keeps. The headers of the plain shape go into written.
  std::string Text(const SearchData& s, WrittenHeaders& written) {
    written.clear();
    std::string text = Pick(3) == 0 ? "junk before the first separator\r\n" : "";
    int minute = 0;
    for (int call = 0; call < 100; ++call) {
      text += "----------------------------------------\r\n";
      minute += int(Pick(7)) - 1;  // now and then the same minute, or earlier
      if (minute < 0) minute = 0;
      // Now and then days later (all within the year's first ten months).
      if (Pick(10) == 0 && minute < 1440 * 28 * 8) minute += int(Pick(1440 * 28));
      WrittenHeader plain;
      char stamp[16];
      std::snprintf(stamp, sizeof stamp, "%02d:%02d", minute / 60 % 24, minute % 60);
      const int month = 1 + minute / 1440 / 28, day = 1 + minute / 1440 % 28;
      plain.stamp = PackStamp(DateTime{2026, month, day, minute / 60 % 24, minute % 60, 0});
      plain.time = stamp;
      plain.name = "Caller " + std::to_string(Pick(50));
      std::string header = plain.time + " " + plain.name;
      const bool bracket = Pick(10) != 0;
      header += bracket ? " [" + std::to_string(Pick(9)) + "] - " : " ";
      const bool town = Pick(2) == 0;
      plain.from = town ? "Town, ST" : Piece();
      header += plain.from;
      const bool speed = Pick(5) != 0;
      if (speed) header += " at " + std::string(s.BaudOutput[Pick(kBaudEntries)].view());
      if (Pick(4) == 0) header += " " + Piece();
      bool plainShape = bracket && town && speed;
      char date[16];
      std::snprintf(date, sizeof date, " on %02d/%02d/26", month, day);
      header += date;
      if (Pick(20) == 0) {
        header += " ";  // no date at the end: passed over
        plainShape = false;
      }
      if (plainShape) written[header] = plain;
      text += header + "\r\n";
      for (size_t lines = Pick(6); lines > 0; --lines) text += ContentLine(s) + "\r\n";
    }
    return text;
  }

 private:
  std::string ContentLine(const SearchData& s) {
    std::string line(Pick(4), ' ');
    for (size_t n = Pick(7); n > 0; --n) {
      switch (Pick(5)) {
        case 0:
          line += std::string(s.ProtocolSearch[Pick(kProtocolEntries)].view()) + " ";
          break;
        case 1:
          line += std::string(s.ActivitySearch[Pick(kActivityEntries)].view()) + " ";
          break;
        case 2:
          line += std::string(Pick(50), '.');
          break;
        default:
          line += Piece();
      }
    }
    if (Pick(2) == 0) {
      // A report: a number (or not), one closing character, or two.
      line += "(CPS = ";
      line += Pick(8) == 0 ? "-5" : Pick(8) == 0 ? "x" : std::to_string(Pick(60000));
      line += Pick(6) == 0 ? ") " : Pick(2) == 0 ? ")" : "]";
    }
    // Texts across and beyond the reader's cut at 127.
    if (Pick(3) == 0) line.insert(0, 90 + Pick(40), '.');
    return line;
  }

  std::mt19937 random_;
};

TEST(LogParseTest, OnePassMatchingParsesAsOneSearchPerText) {
  testing::TempDir dir;
  RandomLog random(20261222);
  int listedCalls = 0, cpsReports = 0, headersChecked = 0;
  for (int table = 0; table < 150; ++table) {
    const SearchData tables = random.Tables();
    const LogSearch search(tables);
    const int node = 1 + int(random.Pick(255));
    WrittenHeaders written;
    dir.Write("ACTIVITY.001", random.Text(tables, written));
    NodeStats start;
    start.LastStamp = random.Pick(4) == 0 ? PackStamp(DateTime{2026, 1, 1, 0, 30, 0}) : 0;

    // Now and then the run's clock lies among the calls: the later ones wait.
    const PackedStamp latest = random.Pick(4) == 0 ? PackStamp(DateTime{2026, 1, 1, 3, 0, 0})
                                                   : PackStamp(DateTime{2027, 1, 1, 0, 0, 0});

    NodeStats got = start;
    CallerList callers;
    CallWindow window{start.LastStamp, latest};
    TextReader log(dir / "ACTIVITY.001");
    SkipPastSeparator(log);
    while (!log.AtEnd()) ReadCallBlock(log, search, got, node, callers, window);
    std::vector<std::string> listed;
    for (const auto& [stamp, entry] : callers) listed.push_back(Describe(stamp, entry));

    NodeStats want = start;
    std::vector<std::string> wantListed;
    CallWindow wantWindow{start.LastStamp, latest};
    TextReader again(dir / "ACTIVITY.001");
    per_text::SkipPastSeparator(again);
    while (!again.AtEnd()) {
      per_text::CallBlock(again, tables, want, node, wantListed, wantWindow, written,
                          headersChecked);
    }

    SCOPED_TRACE("table " + std::to_string(table));
    ASSERT_EQ(got, want);
    ASSERT_EQ(listed, wantListed);
    ASSERT_EQ(window.Deferred, wantWindow.Deferred);
    listedCalls += int(listed.size());
    for (int32_t count : want.BaudCpsCount) cpsReports += count;
  }
  // The logs really reached the parse: calls listed and reports accepted.
  EXPECT_GT(listedCalls, 3000);
  EXPECT_GT(cpsReports, 1000);
  EXPECT_GT(headersChecked, 1000);
}

}  // namespace
}  // namespace vornix::activity
