// The virtual text screen: windows, cursor, wrapping and scrolling.
#include "platform/screen.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

// Draws on a Screen and reads the cells back through At and Text. Those two take positions on the
// whole screen, counted from 1, while the cursor is reported relative to the current window: after
// "Hi" in a window starting at column 14 it stands in column 3. Cells outside the window must keep
// their text and attribute.
TEST(ScreenTest, WritesInTheWindowWithTheAttribute) {
  Screen s;
  s.SetWindow(14, 10, 62, 11);
  s.SetAttribute(0x70);
  s.Clear();
  s.Write("Hi");
  EXPECT_EQ(s.At(14, 10).ch, 'H');
  EXPECT_EQ(s.At(15, 10).attr, 0x70);
  EXPECT_EQ(s.At(13, 10).ch, ' ');
  EXPECT_EQ(s.At(13, 10).attr, 0x07);
  EXPECT_EQ(s.cursorColumn(), 3);
}

TEST(ScreenTest, ScrollsOnlyInsideTheWindow) {
  Screen s;
  s.SetFullWindow();
  s.Write("box row above");
  s.SetWindow(14, 10, 62, 11);
  s.WriteLine("one");
  s.WriteLine("two");
  // Ending "two" on the window's second row has already scrolled "one" away. No line end follows
  // "three", so "two" stays visible.
  s.Write("three");
  EXPECT_EQ(s.Text(14, 10, 3), "two");
  EXPECT_EQ(s.Text(14, 11, 5), "three");
  EXPECT_EQ(s.Text(1, 1, 13), "box row above");
  EXPECT_EQ(s.Text(14, 12, 3), "   ");
  EXPECT_EQ(s.cursorRow(), 2);
}

TEST(ScreenTest, WrapsAtTheRightEdgeAndClearsToEndOfLine) {
  Screen s;
  s.SetWindow(1, 1, 5, 3);
  s.Write("abcdefg");
  EXPECT_EQ(s.Text(1, 1, 5), "abcde");
  EXPECT_EQ(s.Text(1, 2, 2), "fg");
  s.MoveTo(1, 1);
  s.Write("X");
  s.ClearToEndOfLine();
  EXPECT_EQ(s.Text(1, 1, 6), "X     ");
}

TEST(ScreenTest, InfoLinesReachTheObserver) {
  struct Recorder : ScreenObserver {
    std::vector<std::string> lines;
    // The text is copied because a view need not outlive the call.
    void OnInfoLine(std::string_view t) override { lines.emplace_back(t); }
  } rec;
  Screen s;
  s.SetObserver(&rec);
  s.WriteLine("noise");
  s.InfoLine("Processing Node 001");
  EXPECT_EQ(rec.lines, std::vector<std::string>{"Processing Node 001"});
}

}  // namespace
}  // namespace vornix
