// Caller and file texts on their way into bulletins: codes and controls are
// defused, everything ordinary passes unchanged and keeps its width.
#include "common/display_text.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

TEST(SafeDisplayTextTest, DefusesCodesAndControlsKeepsTheRest) {
  const struct {
    std::string_view in;
    std::string_view out;
    std::string_view following = "@";
  } cases[] = {
      {"John Smith", "John Smith"},
      {"Bob @ Home", "Bob @ Home"},
      {"@", "@"},
      {"joe@bbs.org", "joe@bbs.org"},
      // Followed by padding, a text cannot be closed by the bulletin's code.
      {"joe@bbs", "joe@bbs", " "},
      {"joe@bbs", "joe?bbs"},
      {"a@ b@", "a@ b@"},
      {"@@", "@@"},
      {"@CLS@", "?CLS@"},
      {"x@PAUSE@y", "x?PAUSE@y", " "},
      {"x@PAUSE@y", "x?PAUSE?y"},
      {"@1F@Red", "?1F@Red", " "},
      {"@0f@", "?0f@"},
      // The bulletin's own next code ("@1F@") would close a code left open at
      // the end of the text.
      {"Name @CLS", "Name ?CLS"},
      {"@@CLS@", "@?CLS@"},
      {"@POS:10@", "?POS:10@"},
      {"\x1b[2J", " [2J"},
      {std::string_view("a\0b", 3), "a b"},
      {"bell\x07\x7f", "bell  "},
      // Code page 437 letters are ordinary text.
      {"M\x81ller \xc9", "M\x81ller \xc9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in));
    EXPECT_EQ(SafeDisplayText(c.in, c.following), c.out);
  }
}

TEST(SafeDisplayTextTest, AFieldIsJudgedByWhatFollowsIt) {
  const struct {
    std::string_view in;
    size_t width;
    std::string_view following;
    std::string_view out;
  } cases[] = {
      {"Name @CLS", 10, "@1F@", "Name @CLS "}, {"Name @CLS", 9, "@1F@", "Name ?CLS"},
      {"Name @CLS", 9, " @1F@", "Name @CLS"},  {"Bob @ Home", 12, "@", "Bob @ Home  "},
      {"\x1b[H@CLS@", 10, "@", " [H?CLS@  "},  {"", 3, "@", "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " in " + std::to_string(c.width));
    EXPECT_EQ(SafeDisplayField(c.in, c.width, c.following), c.out);
  }
}

}  // namespace
}  // namespace vornix
