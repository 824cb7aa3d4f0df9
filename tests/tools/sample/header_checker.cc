#include "tests/tools/sample/header_checker.h"

namespace vornix::testing {

namespace {

// Two characters from 1-based position pos as a number; a leading blank is
// allowed; -1 when they are not a number.
int TwoDigits(std::string_view line, size_t pos) {
  if (pos < 1 || pos + 1 > line.size()) return -1;
  char a = line[pos - 1], b = line[pos];
  if (b < '0' || b > '9') return -1;
  if (a == ' ') return b - '0';
  if (a < '0' || a > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

// 1-based position of the first occurrence, 0 when there is none.
size_t Position(std::string_view line, std::string_view part) {
  size_t at = line.find(part);
  return at == std::string_view::npos ? 0 : at + 1;
}

// Characters from 1-based position first to last inclusive (empty when last < first).
std::string Between(std::string_view line, long first, long last) {
  if (first < 1 || last < first || first > long(line.size())) return {};
  return std::string(line.substr(size_t(first - 1), size_t(last - first + 1)));
}

}  // namespace

HeaderFields ReadHeaderByPositions(std::string_view line,
                                   const std::vector<std::string>& baudOutputs) {
  HeaderFields h;
  const size_t L = line.size();
  if (L >= 8) {
    h.hour = TwoDigits(line, 1);
    h.minute = TwoDigits(line, 4);
    int year = TwoDigits(line, L - 1);
    h.day = TwoDigits(line, L - 4);
    h.month = TwoDigits(line, L - 7);
    h.dated = h.hour >= 0 && h.minute >= 0 && year >= 0 && h.day >= 0 && h.month >= 0;
    h.year = year > 80 ? 1900 + year : 2000 + year;
  }
  h.loginTime = std::string(line.substr(0, 5));
  long p = long(Position(line, "["));
  h.name = Between(line, 7, p - 2);
  long s = long(Position(line, "]")) + 4;
  long at = long(Position(line, " at"));
  long e = at > s - 2 ? at - 1 : long(Position(line, " on ")) - 1;
  h.from = Between(line, s, e);
  for (const std::string& baud : baudOutputs) {
    if (!baud.empty() && line.find(baud) != std::string_view::npos) h.bauds.push_back(baud);
  }
  return h;
}

}  // namespace vornix::testing
