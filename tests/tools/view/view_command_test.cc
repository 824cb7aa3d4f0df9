// The vornixview command line: when the terminal output carries colours.
#include "tools/view/view_command.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

// Pins when output is coloured: kAlways and kNever decide alone, while kAuto needs a terminal and
// a noColour value that is null or empty.
TEST(UseColours, OnlyOnATerminalWithoutNoColourUnlessAskedFor) {
  struct Case {
    ColourWhen when;
    bool terminal;
    const char* noColour;
    bool colours;
  } cases[] = {
      {ColourWhen::kAuto, true, nullptr, true}, {ColourWhen::kAuto, true, "", true},
      {ColourWhen::kAuto, true, "1", false},    {ColourWhen::kAuto, false, nullptr, false},
      {ColourWhen::kAlways, false, "1", true},  {ColourWhen::kNever, true, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << int(c.when) << c.terminal << (c.noColour ? c.noColour : "unset"));
    EXPECT_EQ(UseColours(c.when, c.terminal, c.noColour), c.colours);
  }
  // The parser records the wish and leaves the terminal out of it. A bare --color means kAlways
  // and does not take the next word as its value; without the option it is kAuto.
  EXPECT_EQ(ParseViewCommand({"--color=never", "A.BBS"}).colour, ColourWhen::kNever);
  EXPECT_EQ(ParseViewCommand({"--color", "A.BBS"}).colour, ColourWhen::kAlways);
  EXPECT_EQ(ParseViewCommand({"A.BBS"}).colour, ColourWhen::kAuto);
}

}  // namespace
}  // namespace vornix
