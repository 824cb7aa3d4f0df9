#include "generator/activity/scan/log_line.h"

#include <bit>
#include <cstdint>

#include "common/text.h"

namespace vornix::activity {

namespace {

// The record's counters are 32-bit; they wrap rather than overflow.
void Add(int32_t& counter, int32_t amount) {
  counter = int32_t(uint32_t(counter) + uint32_t(amount));
}

// The two characters at 1-based position pos as a stamp field; -1 when they
// are not a number (a time or date field is never signed).
int StampField(std::string_view line, size_t pos) {
  // Two digits as a rule: read at once; anything else as ReadNumber reads it.
  const unsigned tens = unsigned(line[pos - 1] - '0');
  const unsigned ones = unsigned(line[pos] - '0');
  if (tens < 10 && ones < 10) return int(tens * 10 + ones);
  std::optional<int32_t> v = ReadNumber(line.substr(pos - 1, 2));
  return v && *v >= 0 ? *v : -1;
}

// 1-based position of part in line, 0 when it does not occur.
template <typename Part>
int64_t Position(std::string_view line, Part part) {
  size_t at = line.find(part);
  return at == std::string_view::npos ? 0 : int64_t(at) + 1;
}

// The node number right-aligned in three columns, as PadLeft(node, 3, ' ')
// gives it, without making a string.
void SetNodeText(Text<3>& text, int node) {
  if (node < 0 || node > 999) {
    text.Set(PadLeft(node, 3, ' '));
    return;
  }
  char digits[3] = {' ', ' ', char('0' + node % 10)};
  if (node >= 10) digits[1] = char('0' + node / 10 % 10);
  if (node >= 100) digits[0] = char('0' + node / 100);
  text.Set(std::string_view(digits, 3));
}

}  // namespace

LogSearch::LogSearch(const SearchData& search) : tables_(search), matcher_(search) {
  for (int i = 0; i < kBaudEntries; ++i)
    speeds_[size_t(i)] = ReadNumber(search.BaudOutput[size_t(i)].view()).value_or(0);
}

std::optional<int32_t> ReadNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return std::nullopt;
  return int32_t(value);
}

PackedStamp ParseStamp(std::string_view line) {
  size_t n = line.size();
  if (n < 8) return 0;
  int hour = StampField(line, 1);
  int minute = StampField(line, 4);
  int year = StampField(line, n - 1);
  int day = StampField(line, n - 4);
  int month = StampField(line, n - 7);
  if (hour < 0 || minute < 0 || year < 0 || day < 0 || month < 0) return 0;
  year += year > 80 ? 1900 : 2000;
  return PackStamp(DateTime{year, month, day, hour, minute, 0});
}

ParsedHeader ParseHeader(std::string_view line, const LogSearch& search, NodeStats& record,
                         int node) {
  ParsedHeader header;
  CallerEntry& entry = header.Entry;
  // Every baud entry found counts a call; the last one names its speed.
  const uint32_t bauds = search.Matcher().MatchHeader(line);
  for (uint32_t rest = bauds; rest != 0; rest &= rest - 1)
    Add(record.BaudCalls[size_t(std::countr_zero(rest))], 1);
  if (bauds != 0) {
    header.BaudIndex = std::bit_width(bauds) - 1;
    entry.BaudText.Set(search.Tables().BaudOutput[size_t(header.BaudIndex)].view());
  } else {
    entry.BaudText.Set("Local");
  }
  entry.LoginTime.Set(line.substr(0, 5));

  // The name runs from position 7 to two before the first "[".
  int64_t open = Position(line, '[');
  if (open - 8 >= 1) entry.CallerName.Set(line.substr(6, size_t(open - 8)));

  // Where from: four past the first "]" up to just before the first " at",
  // or, when that comes too early, before the first " on ".
  int64_t start = Position(line, ']') + 4;
  int64_t at = Position(line, " at");
  int64_t stop = at > start - 2 ? at - 1 : Position(line, " on ") - 1;
  if (stop >= start && start <= int64_t(line.size()))
    entry.CallerFrom.Set(line.substr(size_t(start - 1), size_t(stop - start + 1)));

  SetNodeText(entry.NodeText, node);
  return header;
}

void ParseLogLine(std::string_view line, NodeStats& record, const LogSearch& search, int baudIndex,
                  char& mark) {
  const ContentMatches found = search.Matcher().MatchContent(line);
  if (found.newUser) mark = '*';

  bool accepted = false;
  int32_t cps = 0;
  if (found.cpsAt != std::string_view::npos && baudIndex != kNoBaudEntry) {
    // The number runs from the blank after "=" to just before the closing character.
    size_t from = found.cpsAt + 7;
    size_t to = line.size() - 1;
    // No number, or a negative one, is no report.
    const int32_t value = from < to ? ReadNumber(line.substr(from, to - from)).value_or(-1) : -1;
    // A report of three times the connection speed or more is a bogus one.
    if (value >= 0 && 3 * search.Speed(baudIndex) > value) {
      accepted = true;
      cps = value;
      Add(record.BaudCps[size_t(baudIndex)], cps);
      Add(record.BaudCpsCount[size_t(baudIndex)], 1);
    }
  }

  for (uint32_t rest = found.protocols; rest != 0; rest &= rest - 1) {
    const auto k = size_t(std::countr_zero(rest));
    Add(record.ProtocolUses[k], 1);
    if (accepted) {
      Add(record.ProtocolCps[k], cps);
      Add(record.ProtocolCpsCount[k], 1);
    }
  }
  for (uint32_t rest = found.activities; rest != 0; rest &= rest - 1)
    Add(record.ActivityCount[size_t(std::countr_zero(rest))], 1);
}

}  // namespace vornix::activity
