/*
 * Writes the birthday box line by line to the sink: a dated heading, one numbered row per name and
 * the program title below. Without the @ codes, the heading and each row are built to 37 columns
 * between the bars, so a change to one text or padding must be made up elsewhere in the same line.
 */
#include "generator/users/birthday_bulletin.h"

#include <algorithm>
#include <string_view>

#include "common/cp437.h"
#include "common/display_text.h"
#include "common/program_title.h"
#include "common/text.h"

namespace vornix::users {

namespace {

// The box starts in column 21.
constexpr std::string_view kIndent = "                    ";

void BoxLine(LineSink& sink, std::string_view text) {
  sink.Line(std::string(kIndent) + std::string(text));
}

}  // namespace

void WriteBirthdayBulletin(LineSink& sink, const BirthdayList& names, int count,
                           const DateTime& today) {
  // Keeps the index into Names within its 17 entries. A count of 0 or less leaves the frame
  // without rows.
  count = std::clamp(count, 0, kMaxBirthdays);
  sink.Line("@CLS@@07@");
  BoxLine(sink, "@1F@╒═════════════════════════════════════╕@07@"_cp437);
  std::string heading("@1F@│@1E@     Happy Birthday on "_cp437);
  // Month comes before day: 5 March reads " 3/ 5".
  heading += PadLeft(today.Month, 2, ' ');
  heading += '/';
  heading += PadLeft(today.Day, 2, ' ');
  heading += " for     @1F@│@07@"_cp437;
  BoxLine(sink, heading);
  BoxLine(sink, "@1F@╞═════════════════════════════════════╡@07@"_cp437);
  for (int i = 1; i <= count; ++i) {
    std::string row("@1F@│ "_cp437);
    row += PadLeft(i, 2, ' ');
    row += ". @1A@";
    row += SafeDisplayField(names.Names[i - 1].view(), 25, " ");
    row += "      ";
    row += " @1F@│@07@"_cp437;
    BoxLine(sink, row);
  }
  BoxLine(sink, "@1F@╘═════════════════════════════════════╛@07@"_cp437);
  sink.Line(std::string(22, ' ') + std::string(kProgramTitle));
  sink.Line("@PAUSE@");
}

}  // namespace vornix::users
