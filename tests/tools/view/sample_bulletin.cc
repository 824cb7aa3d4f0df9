/*
 * Builds a fixed two-page bulletin in CP437 for the viewer's tests. Box draws the horizontal
 * rules, and the loop fills the rows between them, closing the box and opening a new one at the
 * page break. Widths are counted in bytes, which works because a CP437 character is one byte.
 */
#include "tests/tools/view/sample_bulletin.h"

#include <string_view>

#include "common/cp437.h"
#include "common/text.h"

namespace vornix::testing {

namespace {

std::string Box(std::string_view left, std::string_view right) {
  std::string line = " @1F@";
  line += left;
  // 73 is the width between the side bars, and the fields of a call row below add up to the same:
  // 3 + 7 + 1 + 24 + 1 + 24 + 4 + 8 and a last space.
  for (int i = 0; i < 73; ++i) line += "═"_cp437;
  line += right;
  line += "@07@\r\n";
  return line;
}

}  // namespace

std::string SampleWhoCalledBulletin() {
  const std::string_view top = "╒"_cp437, topEnd = "╕"_cp437, rule = "╞"_cp437, ruleEnd = "╡"_cp437,
                         bottom = "╘"_cp437, bottomEnd = "╛"_cp437;
  const std::string heading = std::string(
      " @1F@│@1A@ New Time  Who                      From                     "
      "Node  Baud @1F@ │@07@\r\n"_cp437);
  const std::string_view names[] = {"<script>alert(1)</script>", "JOHN & JANE DOE",
                                    "MARTIN ÅSTRÖM"_cp437};
  std::string b = "@CLS@\r\n";
  b += "                              @0F@ Who Called Yesterday\r\n";
  b += Box(top, topEnd) + heading + Box(rule, ruleEnd);
  for (int call = 1; call <= 17; ++call) {
    // The break comes before call 16, so the first page holds 15 calls and the second holds two.
    if (call % 16 == 0)
      b += Box(bottom, bottomEnd) + "@PAUSE@\r\n@CLS@\r\n" + Box(top, topEnd) + heading +
           Box(rule, ruleEnd);
    std::string_view name = names[call % 3];
    b += " @1F@│@1E@"_cp437;
    b += RightAlign(call == 1 ? "*" : "", 3);
    // Runs from 7:12 for call 1 to 11:44 for call 17, so the minutes keep two digits and stay
    // below 60.
    b += RightAlign(std::to_string(7 + call / 4) + ":" + std::to_string(10 + call * 2), 7);
    b += " ";
    // The script name has 25 characters and loses its last ">" here, so a test must not look for
    // the whole closing tag.
    b += PadRight(name.substr(0, 24), 24);
    b += " ";
    b += PadRight("Springfield, IL", 24);
    b += RightAlign(" " + std::to_string(1 + call % 3), 4);
    b += RightAlign("14400", 8);
    b += " @1F@│@07@\r\n"_cp437;
  }
  b += Box(rule, ruleEnd);
  b += " @1F@│@1A@           There were   1 new users yesterday from  17 calls.            "
       "@1F@│@07@\r\n"_cp437;
  b += Box(bottom, bottomEnd);
  b += std::string(38, ' ') + "Vornix v4.1 - BBS Bulletin Generator\r\n";
  b += "@PAUSE@\r\n";
  return b;
}

}  // namespace vornix::testing
