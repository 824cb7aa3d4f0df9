/*
 * Prints two rankings side by side by pairing slot r of one table with slot r of the other on each
 * line. Half builds one side from an entry, the key that selects its counter and a kilobyte
 * figure, and the row loop adds the indent and the closing border. Slots are printed in the order
 * they stand, so both tables must be sorted beforehand.
 */
#include "generator/users/top_updn_bulletin.h"

#include <string_view>

#include "common/cp437.h"
#include "common/display_text.h"
#include "common/format.h"
#include "common/program_title.h"
#include "common/text.h"

namespace vornix::users {

namespace {

constexpr std::string_view kFrameTop =
    " @1F@╒═════════════════════════╤══════════╤═════════════════════════╤══════════╕@07@"_cp437;
constexpr std::string_view kHeading =
    " @1F@│     Top 10 Uploaders    │Uls   Meg │    Top 10 Downloaders   │Dls   Meg │@07@"_cp437;
constexpr std::string_view kHeadingRule =
    " @1F@╞═════════════════════════╪══════════╪═════════════════════════╪══════════╡@07@"_cp437;
// The bottom line is drawn with the single-line characters.
constexpr std::string_view kFrameBottom =
    " @1F@└─────────────────────────┴──────────┴─────────────────────────┴──────────┘@07@"_cp437;

// Kilobytes in units of 1024 kilobytes, one decimal, in 6 columns.
std::string Megabytes(int32_t kilobytes) {
  // For example, 1536 kilobytes give 1.5.
  return FormatRatio(kilobytes, 1024, 1, 6);
}

// Draws only the left border of its two cells; the count's 4 columns and the megabytes' 6 fill the
// frame's 10-column cell.
std::string Half(const RankEntry& entry, RankKey key, int32_t kilobytes) {
  std::string out;
  out += "@1F@│"_cp437;
  out += "@1A@";
  out += SafeDisplayField(entry.Name.view(), 25, "@1F@");
  out += "@1F@│@1E@"_cp437;
  out += PadLeft(entry.Counts[key], 4, ' ');
  out += "@1E@";
  out += Megabytes(kilobytes);
  return out;
}

}  // namespace

void WriteTopUpDnBulletin(LineSink& sink, const RankTable& uploads, const RankTable& downloads,
                          int n) {
  sink.Line("@CLS@");
  sink.Line(kFrameTop);
  sink.Line(kHeading);
  sink.Line(kHeadingRule);
  // Both tables are indexed without a check, so each needs at least n slots.
  for (int r = 0; r < n; ++r) {
    const RankEntry& up = uploads.Slots[r];
    const RankEntry& down = downloads.Slots[r];
    std::string row = " ";
    row += Half(up, kByUploads, up.UploadKB);
    row += Half(down, kByDownloads, down.DownloadKB);
    row += "@1F@│@07@"_cp437;
    sink.Line(row);
  }
  sink.Line(kFrameBottom);
  sink.Line(std::string(38, ' ') + std::string(kProgramTitle));
  sink.Line("@PAUSE@");
}

}  // namespace vornix::users
