/*
 * Lays out the statistics screen as fixed lines. The left half holds the baud table, the protocol
 * table and the name cells one under the other, while the right half is a single activity table
 * running down beside all three. WriteStatsBulletin writes the left part of each line and lets
 * Columns::ActivityPart finish it. The averages are history counts divided by DayCount, and two
 * texts are spelled downwards at the right edge, one character a line.
 */
#include "generator/activity/bulletins/stats_bulletin.h"

#include <array>
#include <string_view>

#include "common/cp437.h"
#include "common/program_title.h"
#include "common/text.h"

namespace vornix::activity {

// ActivityPart indexes both texts by line without a check: k runs from 0 to 16, so the history
// text needs 17 characters, and the side label 19, as its first two go on the heading lines.
static_assert(kNoHistoryText.size() == 17);
static_assert(kSideLabel.size() == 19);

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int64_t SerialDayOf(PackedStamp stamp) {
  DateTime t = UnpackStamp(stamp);
  return SerialDay(t.Year, t.Month, t.Day);
}

int32_t TimeOfDay(PackedStamp stamp) {
  return int32_t(uint32_t(stamp) & 0xFFFF);
}

// n:w, a number right-aligned in w blanks (a longer number stays whole).
std::string Num(int32_t n, int w) {
  return PadLeft(n, w, ' ');
}

// A node cell: the number and a blank, and a second blank while shorter than 3.
std::string NumberCell(int number) {
  // 7 becomes the digit and two blanks, 12 and 255 get one blank; these blanks keep the number off
  // the cell's right side once it is aligned to 5 columns.
  std::string cell = std::to_string(number) + " ";
  if (cell.size() < 3) cell += " ";
  return Cut(cell, 5);
}

const std::string kBar("@1F@│@1E@"_cp437);
const std::string kTail("@1F@║"_cp437);

// Holds references to the arguments of WriteStatsBulletin, so it must not outlive that call.
struct Columns {
  const NodeStats& fresh;
  const NodeStats& history;
  const SearchData& search;
  std::string sinceText;
  int32_t dayCount;

  // The right half of the lines 5 to 21: activity entry k (0-based) with the
  // SinceText character k and the SideLabel character k + 2.
  std::string ActivityPart(int k) const {
    // dayCount is at least 1, so the division cannot fail; it drops the fraction, so 100 calls in
    // 30 days show as 3.
    return Num(fresh.ActivityCount[k], 4) + kBar + Num(history.ActivityCount[k], 7) + kBar +
           Num(history.ActivityCount[k] / dayCount, 4) + std::string("@1F@│ @1A@"_cp437) +
           PadRight(search.ActivityOutput[k].view(), 22) + kBar + sinceText[k] + kBar +
           kSideLabel[k + 2] + kTail;
  }
};

}  // namespace

int32_t DayCount(PackedStamp now, PackedStamp since) {
  int64_t days = SerialDayOf(now) - SerialDayOf(since);
  // Takes off a day when the time now, even with 10000 added, is below the starting time, both as
  // packed values. From a start at 40000, a time of 20000 loses the day (30000 is less), but 35000
  // keeps it.
  if (TimeOfDay(now) + 10000 < TimeOfDay(since)) --days;
  // A start today or in the future still counts as one day, since callers divide by the result.
  if (days < 1) return 1;
  return days > INT32_MAX ? INT32_MAX : int32_t(days);
}

std::string SinceText(PackedStamp since) {
  if (since == 0) return std::string(kNoHistoryText);
  DateTime t = UnpackStamp(since);
  std::string_view month = t.Month >= 1 && t.Month <= 12 ? kMonthNames[t.Month - 1] : "???";
  return "Since " + std::string(month) + " " + PadLeft(t.Day, 2, '0') + " " +
         PadLeft(t.Year, 4, ' ');
}

void WriteStatsBulletin(LineSink& sink, const NodeStats& newCalls, const NodeStats& history,
                        const SearchData& search, int number, bool allNodes, PackedStamp now) {
  const Columns c{newCalls, history, search, SinceText(history.SinceStamp),
                  DayCount(now, history.SinceStamp)};
  // The two cells sit one above the other and read downwards: the count over "Nodes" for all
  // nodes, or "Node#" over the number for a single one.
  const std::string firstCell = allNodes ? NumberCell(number) : "Node#";
  const std::string secondCell = allNodes ? "Nodes" : NumberCell(number);
  const std::string side1(1, kSideLabel[0]);
  const std::string side2(1, kSideLabel[1]);

  sink.Line("@CLS@");
  sink.Line(
      "@1F@╔══════════════════════════════╦═══════════════════════════════════════════╤═╗"_cp437);
  sink.Line(
      std::string(
          "@1F@║@1D@  Baud  24Hr  CPS History  Avg@1F@║@1D@ 24Hr History  Avg   Activity              @1F@│@1E@"_cp437) +
      side1 + kTail);
  sink.Line(
      std::string(
          "@1F@╟───────┬────┬────┬───────┬────╫────┬───────┬────┬───────────────────────┬─┤@1E@"_cp437) +
      side2 + kTail);
  for (int i = 0; i < 4; ++i) {
    sink.Line(std::string("@1F@║ @1A@"_cp437) + RightAlign(search.BaudOutput[i].view(), 5) +
              std::string("@1F@ │@1E@"_cp437) + Num(newCalls.BaudCalls[i], 4) + kBar +
              Num(history.BaudCps[i], 4) + kBar + Num(history.BaudCalls[i], 7) + kBar +
              Num(history.BaudCalls[i] / c.dayCount, 4) + std::string("@1F@║@1E@"_cp437) +
              c.ActivityPart(i));
  }
  // The activity index must go up by one on each line, through rules and headings too, or entries
  // and letters of the downward texts would be lost: 0 to 3 above, 4 to 6 here, 7 to 13 beside the
  // protocols, 14 to 16 at the end.
  sink.Line(std::string("@1F@╠═══════╧════╧════╧═══════╧════╣@1E@"_cp437) + c.ActivityPart(4));
  sink.Line(std::string("@1F@║@1D@Protocl 24Hr  CPS History  Avg@1F@║@1E@"_cp437) +
            c.ActivityPart(5));
  sink.Line(std::string("@1F@╟───────┬────┬────┬───────┬────╢@1E@"_cp437) + c.ActivityPart(6));
  for (int j = 0; j < 7; ++j) {
    sink.Line(std::string("@1F@║@1A@"_cp437) + PadRight(search.ProtocolOutput[j].view(), 7) + kBar +
              Num(newCalls.ProtocolUses[j], 4) + kBar + Num(history.ProtocolCps[j], 4) + kBar +
              Num(history.ProtocolUses[j], 7) + kBar +
              Num(history.ProtocolUses[j] / c.dayCount, 4) + std::string("@1F@║@1E@"_cp437) +
              c.ActivityPart(j + 7));
  }
  sink.Line(std::string("@1F@╠═══════╧════╧════╧══════╤╧════╣@1E@"_cp437) + c.ActivityPart(14));
  sink.Line(std::string("@1F@║ @1E@"_cp437) + RightAlign(search.BaudBbsName.view(), 22) +
            std::string(" @1F@│@1A@"_cp437) + RightAlign(firstCell, 5) +
            std::string("@1F@║@1E@"_cp437) + c.ActivityPart(15));
  sink.Line(std::string("@1F@║ @1E@"_cp437) + RightAlign(search.BaudSysopName.view(), 22) +
            std::string(" @1F@│@1A@"_cp437) + RightAlign(secondCell, 5) +
            std::string("@1F@║@1E@"_cp437) + c.ActivityPart(16));
  sink.Line(
      "@1F@╚════════════════════════╧═════╩════╧═══════╧════╧═══════════════════════╧═╧═╝@07@"_cp437);
  sink.Line(std::string(41, ' ') + std::string(kProgramTitle));
  sink.Line("@PAUSE@");
}

}  // namespace vornix::activity
