#include "generator/activity/log_line.h"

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
  std::optional<int32_t> v = ReadNumber(line.substr(pos - 1, 2));
  return v && *v >= 0 ? *v : -1;
}

// A 64-bit summary of the bytes that occur in a line: bit (b mod 64) for
// each byte b. A search text whose first or last byte has no bit set cannot
// occur in the line, so most of the many substring searches per line are
// answered without searching (capital letters, which start most search
// texts, have bits of their own among the printable characters).
class ByteSet {
 public:
  explicit ByteSet(std::string_view text) {
    for (char c : text) bits_ |= Bit(c);
  }
  bool MayHave(char c) const { return (bits_ & Bit(c)) != 0; }

 private:
  static uint64_t Bit(char c) { return uint64_t(1) << (uint8_t(c) & 63); }
  uint64_t bits_ = 0;
};

// Contains(line, part) for a part that is not empty; bytes is ByteSet(line).
bool Occurs(std::string_view line, const ByteSet& bytes, std::string_view part) {
  return bytes.MayHave(part.front()) && bytes.MayHave(part.back()) && Contains(line, part);
}

// 1-based position of part in line, 0 when it does not occur.
int64_t Position(std::string_view line, std::string_view part) {
  size_t at = line.find(part);
  return at == std::string_view::npos ? 0 : int64_t(at) + 1;
}

}  // namespace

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

ParsedHeader ParseHeader(std::string_view line, const SearchData& search, NodeStats& record,
                         int node) {
  ParsedHeader header;
  CallerEntry& entry = header.Entry;
  entry.BaudText.Set("Local");
  for (int i = 0; i < kBaudEntries; ++i) {
    std::string_view baud = search.BaudOutput[i].view();
    if (baud.empty() || !Contains(line, baud)) continue;
    header.BaudIndex = i;
    entry.BaudText.Set(baud);
    Add(record.BaudCalls[i], 1);
  }
  entry.LoginTime.Set(line.substr(0, 5));

  // The name runs from position 7 to two before the first "[".
  int64_t open = Position(line, "[");
  if (open - 8 >= 1) entry.CallerName.Set(line.substr(6, size_t(open - 8)));

  // Where from: four past the first "]" up to just before the first " at",
  // or, when that comes too early, before the first " on ".
  int64_t start = Position(line, "]") + 4;
  int64_t at = Position(line, " at");
  int64_t stop = at > start - 2 ? at - 1 : Position(line, " on ") - 1;
  if (stop >= start && start <= int64_t(line.size()))
    entry.CallerFrom.Set(line.substr(size_t(start - 1), size_t(stop - start + 1)));

  entry.NodeText.Set(PadLeft(node, 3, ' '));
  return header;
}

void ParseLogLine(std::string_view line, NodeStats& record, const SearchData& search, int baudIndex,
                  char& mark) {
  bool accepted = false;
  int32_t cps = 0;
  const ByteSet bytes(line);
  if (Occurs(line, bytes, "New user added")) mark = '*';

  size_t report = Occurs(line, bytes, "(CPS =") ? line.find("(CPS =") : std::string_view::npos;
  if (report != std::string_view::npos && baudIndex != kNoBaudEntry) {
    // The number runs from the blank after "=" to just before the closing character.
    size_t from = report + 7;
    size_t to = line.size() - 1;
    std::optional<int32_t> value =
        from < to ? ReadNumber(line.substr(from, to - from)) : std::nullopt;
    if (value && *value >= 0) {
      // A report of three times the connection speed or more is a bogus one.
      int64_t limit = ReadNumber(search.BaudOutput[baudIndex].view()).value_or(0);
      if (3 * limit > *value) {
        accepted = true;
        cps = *value;
        Add(record.BaudCps[baudIndex], cps);
        Add(record.BaudCpsCount[baudIndex], 1);
      }
    }
  }

  for (int k = 0; k < kProtocolEntries; ++k) {
    std::string_view protocol = search.ProtocolSearch[k].view();
    if (protocol.empty() || !Occurs(line, bytes, protocol)) continue;
    Add(record.ProtocolUses[k], 1);
    if (accepted) {
      Add(record.ProtocolCps[k], cps);
      Add(record.ProtocolCpsCount[k], 1);
    }
  }
  for (int k = 0; k < kActivityEntries; ++k) {
    std::string_view activity = search.ActivitySearch[k].view();
    if (!activity.empty() && Occurs(line, bytes, activity)) Add(record.ActivityCount[k], 1);
  }
}

}  // namespace vornix::activity
