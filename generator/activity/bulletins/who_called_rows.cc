#include "generator/activity/bulletins/who_called_rows.h"

#include <cstdint>
#include <cstring>

#include "common/display_text.h"
#include "generator/activity/bulletins/bulletin_frame.h"

namespace vornix::activity {

namespace {

constexpr std::string_view kRowStart = " @1F@│@1E@"_cp437;
constexpr std::string_view kLineEnd = "\r\n";

// The visible columns of a row: where each field starts and how wide it is.
constexpr size_t kMarkWidth = 3, kTimeWidth = 7, kNameWidth = 24, kFromWidth = 24, kNodeWidth = 4,
                 kBaudWidth = 8;
constexpr size_t kTimeAt = kMarkWidth;
constexpr size_t kNameAt = kTimeAt + kTimeWidth + 1;
constexpr size_t kFromAt = kNameAt + kNameWidth + 1;
constexpr size_t kNodeAt = kFromAt + kFromWidth;
constexpr size_t kBaudAt = kNodeAt + kNodeWidth;
constexpr size_t kVisibleWidth = kBaudAt + kBaudWidth + 1;

// text with blanks in front up to width, appended to out (as RightAlign).
void AppendRightAligned(std::string& out, std::string_view text, size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

// One call's row and its line end, field by field: any field wider than its
// column is written whole and shifts the rest of the row. The texts taken
// from the log's header line can act neither as display codes nor as
// terminal controls on the callers' screens.
void AppendRow(const CallerEntry& e, std::string& out) {
  out += kRowStart;
  AppendRightAligned(out, std::string_view(&e.NewUserMark, 1), kMarkWidth);
  AppendRightAligned(out, SafeDisplayText(e.LoginTime.view(), " "), kTimeWidth);
  out += ' ';
  out += SafeDisplayField(e.CallerName.view(), kNameWidth, " ");
  out += ' ';
  // The node column that follows starts with a blank (a node text has at most 3 characters).
  out += SafeDisplayField(e.CallerFrom.view(), kFromWidth, " ");
  AppendRightAligned(out, e.NodeText.view(), kNodeWidth);
  AppendRightAligned(out, e.BaudText.view(), kBaudWidth);
  out += ' ';
  out += kFrameRowEnd;
  out += kLineEnd;
}

// A text that prints as it is: no control byte, no "@" that could open a
// display code.
bool Plain(std::string_view text) {
  for (char c : text)
    if (uint8_t(c) < 0x20 || c == 0x7F || c == '@') return false;
  return true;
}

// A row with every column blank, and its line end.
const std::string& BlankRow() {
  static const std::string row = std::string(kRowStart) + std::string(kVisibleWidth, ' ') +
                                 std::string(kFrameRowEnd) + std::string(kLineEnd);
  return row;
}

void Put(char* row, size_t at, std::string_view text) {
  std::memcpy(row + at, text.data(), text.size());
}

// The same row when every field fits its column (the speed text is the one
// that may not) and the caller's texts print as they are, as nearly all do:
// the blank row with the fields copied into their places.
bool AppendFittingRow(const CallerEntry& e, std::string& out) {
  const std::string_view time = e.LoginTime.view(), name = e.CallerName.view(),
                         from = e.CallerFrom.view(), node = e.NodeText.view(),
                         baud = e.BaudText.view();
  if (time.size() > kTimeWidth || name.size() > kNameWidth || from.size() > kFromWidth ||
      node.size() > kNodeWidth || baud.size() > kBaudWidth || !Plain(time) || !Plain(name) ||
      !Plain(from))
    return false;
  const size_t start = out.size();
  out += BlankRow();
  char* row = out.data() + start + kRowStart.size();
  row[kMarkWidth - 1] = e.NewUserMark;
  Put(row, kTimeAt + kTimeWidth - time.size(), time);
  Put(row, kNameAt, name);
  Put(row, kFromAt, from);
  Put(row, kNodeAt + kNodeWidth - node.size(), node);
  Put(row, kBaudAt + kBaudWidth - baud.size(), baud);
  return true;
}

void AppendLine(std::string& out, std::string_view line) {
  out += line;
  out += kLineEnd;
}

}  // namespace

size_t AppendWhoCalledRows(const CallerList& callers, size_t from, size_t count, std::string& out) {
  out.reserve(out.size() + count * BlankRow().size());
  size_t newUsers = 0;
  for (size_t i = from; i < from + count; ++i) {
    if ((i + 1) % 16 == 0) {
      AppendLine(out, kFrameBottom);
      AppendLine(out, "@PAUSE@");
      AppendLine(out, "@CLS@");
      AppendLine(out, kFrameTop);
      AppendLine(out, kWhoCalledHeading);
      AppendLine(out, kFrameRule);
    }
    const CallerEntry& call = callers.at(i).second;
    if (call.NewUserMark == '*') ++newUsers;
    if (!AppendFittingRow(call, out)) AppendRow(call, out);
  }
  return newUsers;
}

}  // namespace vornix::activity
