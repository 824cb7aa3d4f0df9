// One dialog of each kind in a real terminal, against the rectangles they are
// built with: the paths (input lines with labels), the node selection (a
// cluster of two columns) and Init Node.
#include <gtest/gtest.h>

#include "config_fixture.h"
#include "tmux_pane.h"

namespace vornix {
namespace {

using testing::ConfigBytes;
using testing::SetText;
using testing::TempDir;
using testing::TmuxAvailable;
using testing::TmuxPane;
namespace at = testing::at;

// The frame and shade characters take several bytes in UTF-8, so the string constructor that
// repeats a single char cannot build these rows.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
const std::string kV = "\u2551";  // the frame's sides
std::string Shades(int n) {
  return Repeat("\u2591", n);
}
std::string Blanks(int n) {
  return std::string(size_t(n), ' ');
}
// A row of a dialog at column x, w wide, with inner text between its sides.
std::string Inside(int x, int w, const std::string& inner) {
  // The inner text has to fill w - 2 columns, or the row does not come out at 80. For the prefix
  // row of the Paths dialog that is 31 columns of text and 27 blanks, 58 for w = 60.
  return TmuxPane::TrimRight(Shades(x) + kV + inner + kV + Shades(80 - x - w));
}
std::string Top(int x, int w, const std::string& title) {
  std::string inner = "\u2550[\u25A0]";
  if (title.empty()) {
    inner += Repeat("\u2550", w - 6);
  } else {
    // The title starts at column (w - size) / 2 of the dialog. For 32 characters in w = 60 that is
    // 14: the corner, four columns of close icon, 8 bars and a blank come before it, then a blank,
    // 12 bars and the other corner. The size is counted in bytes, so titles must be ASCII.
    const int at = (w - int(title.size())) / 2;
    inner += Repeat("\u2550", at - 6) + " " + title + " " +
             Repeat("\u2550", w - at - int(title.size()) - 2);
  }
  return Shades(x) + "\u2554" + inner + "\u2557" + Shades(80 - x - w);
}
std::string Bottom(int x, int w) {
  return Shades(x) + "\u255A" + Repeat("\u2550", w - 2) + "\u255D" + Shades(80 - x - w);
}

TEST(DialogsTmuxTest, PathsNodesAndInitNodeAsBuilt) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempDir work, dir;
  std::string file = ConfigBytes(1034, 3697);
  // The version in the first two bytes stays, so the file is still accepted, while each field not
  // set below is empty or off.
  std::fill(file.begin() + 2, file.end(), '\0');
  SetText(file, at::kBulletinPrefix, 5, "VRNIX");
  SetText(file, at::kFileListPath, 67, "C:\\BBS\\FILES.BBS");
  // Node n is stored at index n - 1, so these two lines switch on nodes 1 and 10.
  file[at::kNodesToProcess] = 1;
  file[at::kNodesToProcess + 9] = 1;
  dir.Write("main.cfg", file);

  TmuxPane pane(work, dir.path(), "vornixcfg", {"main.cfg"});
  // The status line on the last row shows that the editor has drawn itself; keys are sent only
  // after that.
  ASSERT_TRUE(pane.WaitFor(24, "Config: MAIN.CFG"));

  // Names and/or Paths for Bulletins: (10, 3, 70, 18), screen rows 4 .. 18.
  pane.Send("F5");
  ASSERT_TRUE(pane.WaitFor(5, "5 Char Bulletin Prefix"));
  auto screen = pane.Screen();
  // Rectangles count rows from below the menu bar, so top 3 is screen row 4. The width is 70 - 10
  // = 60.
  EXPECT_EQ(screen[4], Top(10, 60, "Names and/or Paths for Bulletins"));
  EXPECT_EQ(screen[5], Inside(10, 60, " 5 Char Bulletin Prefix  VRNIX " + Blanks(27)));
  EXPECT_EQ(screen[6], Inside(10, 60, " Path\\Name File list     C:\\BBS\\FILES.BBS" + Blanks(17)));
  EXPECT_EQ(screen[11], Inside(10, 60, " Path\\Name Top 15 Files " + Blanks(34)));
  EXPECT_EQ(screen[14], Inside(10, 60, " Path for Makewild.dat" + Blanks(36)));
  EXPECT_EQ(screen[16], Inside(10, 60, Blanks(37) + "    Ok   \u2584  Cancel\u2584  "));
  EXPECT_EQ(screen[18], Bottom(10, 60));
  pane.Send("Escape");
  // Row 5 must be plain background again before the next key, or F6 could arrive while this dialog
  // is still open.
  ASSERT_TRUE(pane.WaitFor(5, Shades(80)));

  // Node Processing: (10, 2, 45, 16), screen rows 3 .. 16.
  pane.Send("F6");
  ASSERT_TRUE(pane.WaitFor(4, "Nodes to Process"));
  screen = pane.Screen();
  EXPECT_EQ(screen[3], Top(10, 35, "Node Processing"));
  EXPECT_EQ(screen[4], Inside(10, 35, "  Nodes to Process" + Blanks(15)));
  // The cluster fills its columns downwards, eight boxes each, so node 9 stands beside node 1.
  EXPECT_EQ(screen[5], Inside(10, 35, "   [X] Node  1  [ ] Node  9      "));
  EXPECT_EQ(screen[6], Inside(10, 35, "   [ ] Node  2  [X] Node 10      "));
  EXPECT_EQ(screen[12], Inside(10, 35, "   [ ] Node  8  [ ] Node 16      "));
  EXPECT_EQ(screen[14], Inside(10, 35, Blanks(7) + "    Ok   \u2584  Cancel\u2584" + Blanks(7)));
  EXPECT_EQ(screen[16], Bottom(10, 35));
  pane.Send("Escape");
  ASSERT_TRUE(pane.WaitFor(4, Shades(80)));

  // Init Node: (22, 8, 52, 14), screen rows 9 .. 14, "~Y~es" inside it.
  pane.Send("M-f");
  ASSERT_TRUE(pane.WaitFor(2, "Init Node"));
  pane.Send("i");
  ASSERT_TRUE(pane.WaitFor(10, "Node # to Reset"));
  screen = pane.Screen();
  EXPECT_EQ(screen[9], Top(22, 30, ""));
  EXPECT_EQ(screen[10], Inside(22, 30, " Node # to Reset   1" + Blanks(8)));
  EXPECT_EQ(screen[12], Inside(22, 30, Blanks(10) + "  Yes   \u2584" + Blanks(9)));
  EXPECT_EQ(screen[13], Inside(22, 30, Blanks(11) + Repeat("\u2580", 8) + Blanks(9)));
  EXPECT_EQ(screen[14], Bottom(22, 30));
  pane.Send("2");
  pane.Send("Enter");
  ASSERT_TRUE(pane.WaitFor(11, "Are you sure you want to Init Node 2"));
  pane.Send("y");
  // The editor is another process, so the test waits for the file to grow. Resetting node 2 when
  // no record exists adds records 1 and 2, 2 * 220 = 440 bytes.
  ASSERT_TRUE(pane.WaitUntil(
      [&](const std::vector<std::string>&) { return dir.Read("main.cfg").size() == 3697 + 440; }));
  EXPECT_EQ(dir.Read("main.cfg"), file + std::string(440, '\0'));

  pane.Send("M-x");
  // The reset leaves no unsaved change, so Alt+X ends the editor without a question that would
  // need an answer here.
  EXPECT_EQ(pane.WaitForExit(), 0);
}

}  // namespace
}  // namespace vornix
