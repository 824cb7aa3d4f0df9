#include "generator/users/top_updn_bulletin.h"

#include <string_view>

#include "common/cp437.h"
#include "common/format.h"
#include "common/program_title.h"
#include "common/text.h"
#include "platform/file.h"

namespace vornix {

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

void Line(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

// Kilobytes in units of 1024 kilobytes, one decimal, in 6 columns.
std::string Megabytes(int32_t kilobytes) {
  return FormatRatio(kilobytes, 1024, 1, 6);
}

std::string Half(const RankEntry& entry, RankKey key, int32_t kilobytes) {
  std::string out;
  out += "@1F@│"_cp437;
  out += "@1A@";
  out += PadRight(entry.name.view(), 25);
  out += "@1F@│@1E@"_cp437;
  out += PadLeft(entry.counts[key], 4, ' ');
  out += "@1E@";
  out += Megabytes(kilobytes);
  return out;
}

}  // namespace

std::string TopUpDnBulletin(const RankTable& uploads, const RankTable& downloads, int n) {
  std::string out;
  Line(out, "@CLS@");
  Line(out, kFrameTop);
  Line(out, kHeading);
  Line(out, kHeadingRule);
  for (int r = 0; r < n; ++r) {
    const RankEntry& up = uploads.slots[r];
    const RankEntry& down = downloads.slots[r];
    std::string row = " ";
    row += Half(up, kByUploads, up.uploadKB);
    row += Half(down, kByDownloads, down.downloadKB);
    row += "@1F@│@07@"_cp437;
    Line(out, row);
  }
  Line(out, kFrameBottom);
  Line(out, std::string(38, ' ') + std::string(kProgramTitle));
  Line(out, "@PAUSE@");
  return out;
}

void WriteTopUpDnBulletin(Env& env, const std::string& path, const RankTable& uploads,
                          const RankTable& downloads, int n) {
  TextWriter file(env.Create(path));
  file.Write(TopUpDnBulletin(uploads, downloads, n));
  file.Close();
}

}  // namespace vornix
