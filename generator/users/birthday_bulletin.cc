#include "generator/users/birthday_bulletin.h"

#include <algorithm>
#include <string_view>

#include "common/cp437.h"
#include "common/program_title.h"
#include "common/text.h"
#include "platform/file.h"

namespace vornix {

namespace {

// The box starts in column 21.
constexpr std::string_view kIndent = "                    ";

void Line(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

void BoxLine(std::string& out, std::string_view text) {
  out += kIndent;
  Line(out, text);
}

}  // namespace

std::string BirthdayBulletin(const BirthdayList& names, int count, const DateTime& today) {
  count = std::clamp(count, 0, kMaxBirthdays);
  std::string out;
  Line(out, "@CLS@@07@");
  BoxLine(out, "@1F@╒═════════════════════════════════════╕@07@"_cp437);
  std::string heading("@1F@│@1E@     Happy Birthday on "_cp437);
  heading += PadLeft(today.month, 2, ' ');
  heading += '/';
  heading += PadLeft(today.day, 2, ' ');
  heading += " for     @1F@│@07@"_cp437;
  BoxLine(out, heading);
  BoxLine(out, "@1F@╞═════════════════════════════════════╡@07@"_cp437);
  for (int i = 1; i <= count; ++i) {
    std::string row("@1F@│ "_cp437);
    row += PadLeft(i, 2, ' ');
    row += ". @1A@";
    row += PadRight(names.names[i - 1].view(), 25);
    row += "      ";
    row += " @1F@│@07@"_cp437;
    BoxLine(out, row);
  }
  BoxLine(out, "@1F@╘═════════════════════════════════════╛@07@"_cp437);
  Line(out, std::string(22, ' ') + std::string(kProgramTitle));
  Line(out, "@PAUSE@");
  return out;
}

void WriteBirthdayBulletin(Env& env, const std::string& path, const BirthdayList& names, int count,
                           const DateTime& today) {
  TextWriter file(env.Create(path));
  file.Write(BirthdayBulletin(names, count, today));
  file.Close();
}

}  // namespace vornix
