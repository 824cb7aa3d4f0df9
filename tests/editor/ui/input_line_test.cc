// Input lines: editing keys, the length limit, sideways scrolling with its
// arrows, and the selection that a typed character replaces.
#include "editor/ui/input_line.h"

#include <gtest/gtest.h>

#include "editor/ui/dialog.h"
#include "editor/ui/palette.h"

namespace vornix::ui {
namespace {

class InputLineTest : public ::testing::Test {
 protected:
  Screen screen;
  Dialog dialog{{{0, 0}, {40, 6}}, ""};
  // Seven columns wide: five characters show between the arrow columns.
  InputLine* line = dialog.Insert<InputLine>(Rect{{2, 2}, {7, 1}}, 12);
  InputLine* other = dialog.Insert<InputLine>(Rect{{2, 3}, {7, 1}}, 12);

  void SetUp() override {
    dialog.Place({0, 0});
    dialog.FocusFirst();
  }
  void Keys(std::initializer_list<int> codes) {
    for (int c : codes) {
      Event e = Event::Key(c);
      dialog.HandleEvent(e);
    }
  }
  void Type(std::string_view text) {
    for (char c : text) Keys({static_cast<unsigned char>(c)});
  }
  // The line's seven cells as drawn.
  std::string Shown() {
    Canvas canvas(screen);
    dialog.Draw(canvas, true);
    return screen.Text(3, 3, 7);
  }
};

TEST_F(InputLineTest, EditingKeys) {
  Type("helo");
  Keys({key::kLeft});
  Type("l");
  EXPECT_EQ(line->text(), "hello");
  Keys({key::kHome, key::kDelete});
  EXPECT_EQ(line->text(), "ello");
  Keys({key::kEnd, key::kBackspace, key::kBackspace});
  EXPECT_EQ(line->text(), "el");
  Keys({key::kHome, key::kRight});
  Type("x");
  EXPECT_EQ(line->text(), "exl");
  Keys({key::Ctrl('y')});
  EXPECT_EQ(line->text(), "");
  Type("\x84\xE1");  // code page 437 letters are text too
  EXPECT_EQ(line->text(), "\x84\xE1");
}

TEST_F(InputLineTest, StopsAtItsMaximumLength) {
  Type("abcdefghijklmnop");
  EXPECT_EQ(line->text(), "abcdefghijkl");
  Keys({key::kHome});
  Type("Z");
  EXPECT_EQ(line->text(), "abcdefghijkl");
}

TEST_F(InputLineTest, ScrollsSidewaysWithArrows) {
  Type("abcd");
  EXPECT_EQ(Shown(), " abcd  ");
  Type("efgh");
  // The cursor stays in the field: the text scrolls, an arrow marks what is hidden.
  EXPECT_EQ(line->firstShown(), 3);
  EXPECT_EQ(Shown(),
            "\x11"
            "defgh ");
  EXPECT_EQ(screen.At(3, 3).attr, color::kInputArrow);
  Keys({key::kHome});
  EXPECT_EQ(Shown(), " abcde\x10");
  EXPECT_EQ(screen.absoluteCursorColumn(), 4);
  Keys({key::kEnd});
  Shown();
  EXPECT_EQ(screen.absoluteCursorColumn(), 3 + 6);
}

TEST_F(InputLineTest, FocusSelectsAllAndTypingReplacesIt) {
  other->SetText("old text");
  Keys({key::kTab});
  EXPECT_TRUE(other->allSelected());
  Shown();
  EXPECT_EQ(screen.At(4, 4).attr, color::kInputSelection);
  Type("n");
  EXPECT_EQ(other->text(), "n");
  Keys({key::kTab, key::kTab});
  Keys({key::kLeft});  // a movement ends the selection
  Type("e");
  EXPECT_EQ(other->text(), "en");
}

}  // namespace
}  // namespace vornix::ui
