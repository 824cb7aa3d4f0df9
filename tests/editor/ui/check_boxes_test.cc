// Check-box clusters: items in columns of the cluster's height, the bits of
// the value, and the keys.
#include "editor/ui/check_boxes.h"

#include <gtest/gtest.h>

#include "editor/ui/dialog.h"
#include "editor/ui/palette.h"

namespace vornix::ui {
namespace {

class CheckBoxesTest : public ::testing::Test {
 protected:
  Screen screen;
  Dialog dialog{{{0, 0}, {40, 14}}, ""};
  CheckBoxes* boxes;

  void SetUp() override {
    std::vector<std::string> items;
    for (int k = 1; k <= 16; ++k)
      items.push_back((k < 10 ? "Node  " : "Node ") + std::to_string(k));
    boxes = dialog.Insert<CheckBoxes>(Rect{{3, 2}, {27, 8}}, items);
    dialog.Place({0, 0});
    dialog.FocusFirst();
  }
  void Keys(std::initializer_list<int> codes) {
    for (int c : codes) {
      Event e = Event::Key(c);
      dialog.HandleEvent(e);
    }
  }
  std::string ClusterRow(int row) {
    Canvas canvas(screen);
    dialog.Draw(canvas, true);
    return screen.Text(4, 3 + row, 27);
  }
};

TEST_F(CheckBoxesTest, SixteenItemsStandInTwoColumnsOfEight) {
  boxes->SetValue(0b1000'0001'0000'0001);  // nodes 1, 9 and 16
  EXPECT_EQ(ClusterRow(0), " [X] Node  1  [X] Node  9  ");
  EXPECT_EQ(ClusterRow(7), " [ ] Node  8  [X] Node 16  ");
  EXPECT_EQ(boxes->Column(8), 13);  // the longest text (7) plus six
  EXPECT_EQ(boxes->Row(8), 0);
  EXPECT_EQ(screen.At(4, 3).attr, color::kClusterFocused);
  EXPECT_EQ(screen.At(18, 3).attr, color::kCluster);
}

TEST_F(CheckBoxesTest, SpaceTogglesTheSelectedItemAndArrowsMove) {
  Keys({key::kDown, key::kDown, ' '});
  EXPECT_EQ(boxes->value(), 0b100);
  Keys({key::kRight, ' '});  // item 3 + 8 = node 11
  EXPECT_EQ(boxes->value(), 0b100'0000'0100);
  Keys({key::kRight});  // no third column: stays
  EXPECT_EQ(boxes->selected(), 10);
  Keys({key::kLeft, key::kUp, key::kUp, key::kUp, ' '});  // up past the top wraps to node 16
  EXPECT_EQ(boxes->selected(), 15);
  EXPECT_EQ(boxes->value(), 0b1000'0100'0000'0100);
  Keys({' '});
  EXPECT_EQ(boxes->value(), 0b100'0000'0100);
}

TEST_F(CheckBoxesTest, EnterIsLeftToTheDialog) {
  Event e = Event::Key(key::kEnter);
  boxes->HandleKey(e);
  EXPECT_EQ(e.kind, EventKind::kKey);
  EXPECT_EQ(boxes->value(), 0);
}

TEST_F(CheckBoxesTest, ClickTogglesTheItemUnderTheMouse) {
  Event e = Event::MouseDown({3 + 13 + 6, 2 + 3});  // on "Node 12"'s text
  dialog.HandleEvent(e);
  EXPECT_EQ(boxes->value(), 1 << 11);
  EXPECT_EQ(boxes->selected(), 11);
}

}  // namespace
}  // namespace vornix::ui
