#include "generator/activity/who_called_bulletin.h"

#include "common/cp437.h"
#include "common/display_text.h"
#include "common/program_title.h"
#include "common/text.h"

namespace vornix::activity {

namespace {

constexpr std::string_view kTitle = "                              @0F@ Who Called Yesterday";
constexpr std::string_view kTop =
    " @1F@╒═════════════════════════════════════════════════════════════════════════╕@07@"_cp437;
constexpr std::string_view kHeading =
    " @1F@│@1A@ New Time  Who                      From                     Node  Baud @1F@ │@07@"_cp437;
constexpr std::string_view kRule =
    " @1F@╞═════════════════════════════════════════════════════════════════════════╡@07@"_cp437;
constexpr std::string_view kBottom =
    " @1F@╘═════════════════════════════════════════════════════════════════════════╛@07@"_cp437;
constexpr std::string_view kRowStart = " @1F@│@1E@"_cp437;
constexpr std::string_view kSummaryStart = " @1F@│@1A@"_cp437;
constexpr std::string_view kRowEnd = "@1F@│@07@"_cp437;

// text with blanks in front up to width, appended to out (as RightAlign).
void AppendRightAligned(std::string& out, std::string_view text, size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

// One call's row, built in out (whose buffer is reused from row to row). The
// texts taken from the log's header line can act neither as display codes
// nor as terminal controls on the callers' screens.
void EntryLine(const CallerEntry& e, std::string& out) {
  out.assign(kRowStart);
  AppendRightAligned(out, std::string_view(&e.NewUserMark, 1), 3);
  AppendRightAligned(out, SafeDisplayText(e.LoginTime.view(), " "), 7);
  out += ' ';
  out += SafeDisplayField(e.CallerName.view(), 24, " ");
  out += ' ';
  // The node column that follows starts with a blank (a node text has at most 3 characters).
  out += SafeDisplayField(e.CallerFrom.view(), 24, " ");
  AppendRightAligned(out, e.NodeText.view(), 4);
  AppendRightAligned(out, e.BaudText.view(), 8);
  out += ' ';
  out += kRowEnd;
}

}  // namespace

void WriteWhoCalled(const CallerList& callers, LineSink& sink) {
  sink.Line("@CLS@");
  sink.Line(kTitle);
  sink.Line(kTop);
  sink.Line(kHeading);
  sink.Line(kRule);
  int calls = 0;
  int newUsers = 0;
  std::string row;
  for (const auto& [stamp, entry] : callers) {
    ++calls;
    if (entry.NewUserMark == '*') ++newUsers;
    // The first page holds 15 calls, every later page 16.
    if (calls % 16 == 0) {
      sink.Line(kBottom);
      sink.Line("@PAUSE@");
      sink.Line("@CLS@");
      sink.Line(kTop);
      sink.Line(kHeading);
      sink.Line(kRule);
    }
    EntryLine(entry, row);
    sink.Line(row);
  }
  sink.Line(kRule);
  sink.Line(std::string(kSummaryStart) + "           There were " + PadLeft(newUsers, 3, ' ') +
            " new users yesterday from " + PadLeft(calls, 3, ' ') + " calls.            " +
            std::string(kRowEnd));
  sink.Line(kBottom);
  sink.Line(std::string(38, ' ') + std::string(kProgramTitle));
  sink.Line("@PAUSE@");
}

}  // namespace vornix::activity
