/*
 * Prints the call list as a boxed table with display codes, one line at a time. The first
 * WriteWhoCalled walks the list once, turns each entry into a row through EntryLine and counts
 * calls and new users on the way, since both totals go into the closing line. It knows nothing of
 * files: the lines go to a callback. The second overload supplies a callback that hands them to a
 * TextWriter, which it closes at the end.
 */
#include "generator/activity/who_called.h"

#include "common/cp437.h"
#include "common/program_title.h"
#include "common/text.h"
#include "platform/file.h"

namespace vornix {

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

// The column widths and the single blanks between them add up to 73: 3 + 7 + 1 + 24 + 1 + 24 + 4 +
// 8 + 1. A width changed here has to be changed in kHeading and the box lines too.
std::string EntryLine(const CallerEntry& e) {
  std::string out(kRowStart);
  out += RightAlign(std::string_view(&e.NewUserMark, 1), 3);
  out += RightAlign(e.LoginTime.view(), 7);
  out += ' ';
  out += PadRight(e.CallerName.view(), 24);
  out += ' ';
  out += PadRight(e.CallerFrom.view(), 24);
  out += RightAlign(e.NodeText.view(), 4);
  out += RightAlign(e.BaudText.view(), 8);
  out += ' ';
  out += kRowEnd;
  return out;
}

}  // namespace

void WriteWhoCalled(const CallerList& callers, const std::function<void(std::string_view)>& line) {
  line("@CLS@");
  line(kTitle);
  line(kTop);
  line(kHeading);
  line(kRule);
  int calls = 0;
  int newUsers = 0;
  for (const auto& [stamp, entry] : callers) {
    // Counted before the page test, so the break comes ahead of the row of call 16, 32 and so on:
    // 15 calls fill one page, and a 16th starts the second.
    ++calls;
    if (entry.NewUserMark == '*') ++newUsers;
    // The first page holds 15 calls, every later page 16.
    if (calls % 16 == 0) {
      line(kBottom);
      line("@PAUSE@");
      line("@CLS@");
      line(kTop);
      line(kHeading);
      line(kRule);
    }
    line(EntryLine(entry));
  }
  line(kRule);
  line(std::string(kSummaryStart) + "           There were " + PadLeft(newUsers, 3, ' ') +
       " new users yesterday from " + PadLeft(calls, 3, ' ') + " calls.            " +
       std::string(kRowEnd));
  line(kBottom);
  line(std::string(38, ' ') + std::string(kProgramTitle));
  line("@PAUSE@");
}

void WriteWhoCalled(const CallerList& callers, const std::string& bulletinName) {
  TextWriter out(bulletinName);
  WriteWhoCalled(callers, [&out](std::string_view text) { out.Line(text); });
  out.Close();
}

}  // namespace vornix
