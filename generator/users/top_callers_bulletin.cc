/*
 * Writes two rankings side by side, callers on the left and message writers on the right. Row r
 * pairs the entries of equal rank, which usually belong to different users. Both tables must be
 * sorted beforehand, because the slots are printed in the order they stand.
 */
#include "generator/users/top_callers_bulletin.h"

#include <string_view>

#include "common/cp437.h"
#include "common/display_text.h"
#include "common/program_title.h"
#include "common/text.h"

namespace vornix::users {

namespace {

// Each column between the bars is 38 wide: blank, rank, ". ", name, count, blank.
constexpr std::string_view kFrameTop =
    "@1F@╒══════════════════════════════════════╤══════════════════════════════════════╕"_cp437;
constexpr std::string_view kHeading =
    "@1F@│@1E@ Top 10 Callers           Times Called"
    "@1F@│@1E@ Top 10 Message Writers    Number Msgs@1F@│"_cp437;
constexpr std::string_view kHeadingRule =
    "@1F@╞══════════════════════════════════════╪══════════════════════════════════════╡"_cp437;
constexpr std::string_view kFrameBottom =
    "@1F@╘══════════════════════════════════════╧══════════════════════════════════════╛@07@"_cp437;

// "│ nn. name count" with the name padded to 25 and the count right-aligned
// in 7: either column.
std::string Column(int rank, const RankEntry& entry, int32_t count) {
  // A count of 42 becomes five blanks and "42". Blank, rank, ". ", name and count take 1 + 2 + 2 +
  // 25 + 7 = 37 columns, and the caller adds the 38th.
  const std::string countText = PadLeft(count, 7, ' ');
  std::string out;
  out += "@1F@│ "_cp437;
  out += PadLeft(rank, 2, ' ');
  out += ". @1A@";
  out += SafeDisplayField(entry.Name.view(), 25, countText);
  out += countText;
  return out;
}

}  // namespace

void WriteTopCallersBulletin(LineSink& sink, const RankTable& calls, const RankTable& messages,
                             int n) {
  sink.Line("@CLS@");
  sink.Line(kFrameTop);
  sink.Line(kHeading);
  sink.Line(kHeadingRule);
  // Slots are read without a check against Size, so n must not exceed kRankTableCapacity. Empty
  // slots within n still get a numbered row.
  for (int r = 1; r <= n; ++r) {
    const RankEntry& caller = calls.Slots[r - 1];
    const RankEntry& writer = messages.Slots[r - 1];
    std::string row = Column(r, caller, caller.Counts[kByCalls]);
    row += ' ';
    row += Column(r, writer, writer.Counts[kByMessages]);
    row += " @1F@│"_cp437;
    sink.Line(row);
  }
  sink.Line(kFrameBottom);
  sink.Line(std::string(38, ' ') + std::string(kProgramTitle));
  sink.Line("@PAUSE@");
}

}  // namespace vornix::users
