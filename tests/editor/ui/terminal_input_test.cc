// Decoding of the control sequences that reach the program raw.
#include "editor/ui/terminal_input.h"

#include <gtest/gtest.h>

namespace vornix::ui {
namespace {

// Control sequences are decoded from their body alone, without the introducer, into an optional
// event that is empty when the program has no use for the sequence. Mouse reports count from 1 and
// points from 0, so 12;5 becomes (11, 4), and a final M or m tells press from release.
TEST(TerminalInputTest, SgrMouseReports) {
  auto down = DecodeCsi("<0;12;5M");
  ASSERT_TRUE(down);
  EXPECT_EQ(down->kind, EventKind::kMouseDown);
  EXPECT_EQ(down->at, (Point{11, 4}));
  auto up = DecodeCsi("<0;80;25m");
  ASSERT_TRUE(up);
  EXPECT_EQ(up->kind, EventKind::kMouseUp);
  EXPECT_EQ(up->at, (Point{79, 24}));
  EXPECT_FALSE(DecodeCsi("<2;1;1M"));   // right button
  EXPECT_FALSE(DecodeCsi("<64;1;1M"));  // wheel
  EXPECT_FALSE(DecodeCsi("<32;4;4M"));  // drag
}

TEST(TerminalInputTest, KeysWithModifiers) {
  struct Case {
    const char* body;
    int key;
  };
  // The number after the semicolon is the modifier: 3 makes Alt+F3 of F3, while 5, Ctrl, is
  // dropped and leaves a plain Right.
  for (const Case& c :
       {Case{"1;3R", key::Alt(key::F(3))}, Case{"R", key::F(3)}, Case{"15~", key::F(5)},
        Case{"21~", key::F(10)}, Case{"3~", key::kDelete}, Case{"A", key::kUp},
        Case{"Z", key::kShiftTab}, Case{"1;5C", key::kRight}}) {
    SCOPED_TRACE(c.body);
    auto e = DecodeCsi(c.body);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, c.key);
  }
  EXPECT_FALSE(DecodeCsi("99~"));
  EXPECT_EQ(DecodeSs3('Q')->key, key::F(2));
}

TEST(TerminalInputTest, UnicodeToCodePage437) {
  EXPECT_EQ(UnicodeToCp437(U'a'), 'a');
  EXPECT_EQ(UnicodeToCp437(U'\u00E9'), 0x82);  // é
  EXPECT_EQ(UnicodeToCp437(U'\u2591'), 0xB0);
  EXPECT_EQ(UnicodeToCp437(U'\u4E00'), 0);
}

}  // namespace
}  // namespace vornix::ui
