// The status screen: every cell of the box after each drawing operation.
#include "generator/status_screen.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "common/text.h"

namespace vornix {
namespace {

// Checks the status screen by drawing it into an in-memory Screen and comparing characters and
// attributes cell by cell. The tests follow the order in which the parts are laid down: the frame,
// then the grid of twelve cells, then the progress window inside the box, with marks written over
// the grid. Box coordinates start at 1, so box column 14, row 10 is screen column 26, row 16.
// Attribute 0x70 is black on light grey, 0x7F white on light grey and 0x0A light green on black.
constexpr uint8_t kBox = 0x70, kOff = 0x7F, kBack = 0x0A;

// Box coordinates to screen coordinates.
const ScreenCell& BoxCell(const Screen& s, int column, int row) {
  return s.At(kBoxLeft + column - 1, kBoxTop + row - 1);
}
// Reads the full width of the box, screen columns 13 to 63, so the blanks at both ends are
// compared too.
std::string BoxRow(const Screen& s, int row) {
  return s.Text(kBoxLeft, kBoxTop + row - 1, 51);
}

// A converted rule character is a single CP437 byte, so n is the byte length as well as the width.
std::string Rule(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "─"_cp437;
  return out;
}

bool OutsideBox(int x, int y) {
  return x < kBoxLeft || x > kBoxRight || y < kBoxTop || y > kBoxBottom;
}

TEST(StatusFrameTest, DrawsTheEmptyBoxOnAGreenOnBlackScreen) {
  Screen s;
  // Text from earlier output must not survive: the sweep below expects a blank in each cell
  // outside the box.
  s.Write("left over");
  DrawStatusFrame(s, "VORNIXNT.CFG");

  for (int y = 1; y <= Screen::kRows; ++y) {
    for (int x = 1; x <= Screen::kColumns; ++x) {
      const ScreenCell& cell = s.At(x, y);
      EXPECT_EQ(cell.attr, OutsideBox(x, y) ? kBack : kBox) << "column " << x << " row " << y;
      if (OutsideBox(x, y)) {
        EXPECT_EQ(cell.ch, ' ') << "column " << x << " row " << y;
      }
    }
  }
  const std::string blank51(51, ' ');
  // The title's 12 characters include its trailing blank, so 19 + 12 + 20 fills the 51 columns.
  EXPECT_EQ(BoxRow(s, 1), std::string(19, ' ') + "Vornix v4.1 " + std::string(20, ' '));
  EXPECT_EQ(BoxRow(s, 2), std::string(10, ' ') + "a product of Brellan BBS" + std::string(17, ' '));
  EXPECT_EQ(BoxRow(s, 3), Rule(51));
  EXPECT_EQ(BoxRow(s, 4), blank51);
  EXPECT_EQ(BoxRow(s, 5), blank51);
  EXPECT_EQ(BoxRow(s, 6), Rule(25) + std::string("┬"_cp437) + Rule(25));
  EXPECT_EQ(BoxRow(s, 7),
            " Cfg File : VORNIXNT.CFG " + std::string("│"_cp437) + std::string(25, ' '));
  // Four cells of 12 and three joints make 51. The joints stand in columns 13, 26 and 39, so the
  // cells begin in columns 1, 14, 27 and 40. The middle joint is a cross because the bar of the
  // row above runs on through it.
  EXPECT_EQ(BoxRow(s, 8), Rule(12) + std::string("┬"_cp437) + Rule(12) + std::string("┼"_cp437) +
                              Rule(12) + std::string("┬"_cp437) + Rule(12));
  const std::string bars = std::string(12, ' ') + std::string("│            │            │"_cp437) +
                           std::string(12, ' ');
  for (int row = 9; row <= 11; ++row) EXPECT_EQ(BoxRow(s, row), bars) << "row " << row;

  // The frame leaves the box as the current window and the box's colours in effect, not the full
  // screen it has just cleared.
  EXPECT_EQ(s.windowLeft(), 13);
  EXPECT_EQ(s.windowTop(), 7);
  EXPECT_EQ(s.windowRight(), 63);
  EXPECT_EQ(s.windowBottom(), 17);
  EXPECT_EQ(s.attribute(), kBox);
}

TEST(StatusFrameTest, RightAlignsTheShortNameInTwelveColumns) {
  struct Case {
    std::string name, shown;
  } cases[] = {
      {"VORNIXNT.CFG", "VORNIXNT.CFG"},
      {"MY.CFG", "      MY.CFG"},
      {"", "            "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    DrawStatusFrame(s, c.name);
    // Box row 7 up to and including the middle bar, which is the 26th character. A wrongly padded
    // name would move the bar: MY.CFG has six characters and so needs six blanks before it.
    EXPECT_EQ(s.Text(kBoxLeft, kBoxTop + 6, 26),
              " Cfg File : " + c.shown + " " + std::string("│"_cp437));
  }
}

TEST(StatusGridTest, DrawsEveryCellInItsColourWithThePendingMark) {
  Screen s;
  DrawStatusFrame(s, "X.CFG");
  StatusCells cells;
  for (int n = 1; n <= 12; n += 2) cells[static_cast<StatusCell>(n)] = true;  // odd cells on
  DrawStatusGrid(s, cells, "  7");

  // Byte 179 is the vertical bar in CP437, the same byte that the converted literals give.
  const std::string bar(1, char(179));
  auto row = [&](std::string_view a, std::string_view b, std::string_view c, std::string_view d) {
    return PadRight(a, 12) + bar + PadRight(b, 12) + bar + PadRight(c, 12) + bar + PadRight(d, 12);
  };
  EXPECT_EQ(BoxRow(s, 9),
            row("∙ File List"_cp437, "∙ Top Files"_cp437, "∙ Top Up/Dn"_cp437, "∙ Top Call"_cp437));
  EXPECT_EQ(BoxRow(s, 10),
            row("∙ Act Log"_cp437, "∙ Comb Log"_cp437, "∙ Who Yest"_cp437, "∙ Dir Video"_cp437));
  EXPECT_EQ(BoxRow(s, 11),
            row("∙ Bar Chrt"_cp437, "∙ Birthday"_cp437, "∙ Trim   7"_cp437, "∙ Log Bkup"_cp437));

  // Lengths include the mark and the blank after it: "∙ File List" is 2 + 9 = 11. The Trim cell is
  // 10 long although its number is 7, because the days keep their leading blanks.
  const int lengths[12] = {11, 11, 11, 10, 9, 10, 10, 11, 10, 10, 10, 10};
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(testing::Message() << "cell " << n);
    const uint8_t attr = n % 2 == 1 ? kBox : kOff;
    for (int i = 0; i < 12; ++i) {
      // The text in the cell's colour, the blanks behind it in the box's.
      const StatusCell cell = static_cast<StatusCell>(n);
      EXPECT_EQ(BoxCell(s, CellColumn(cell) + i, CellRow(cell)).attr,
                i < lengths[n - 1] ? attr : kBox)
          << "offset " << i;
    }
  }
  // The attribute of cell 12 (switched off) stays in effect.
  EXPECT_EQ(s.attribute(), kOff);
}

TEST(StatusGridTest, SwitchedOffEverywhereShowsTwelveWhiteCells) {
  Screen s;
  DrawStatusFrame(s, "X.CFG");
  DrawStatusGrid(s, StatusCells(), "  0");
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    const StatusCell cell = static_cast<StatusCell>(n);
    const ScreenCell& mark = BoxCell(s, CellColumn(cell), CellRow(cell));
    EXPECT_EQ(mark.ch, uint8_t(kMarkPending));
    EXPECT_EQ(mark.attr, kOff);
  }
  EXPECT_EQ(s.attribute(), kOff);
}

TEST(StatusGridTest, TrimCellShowsTheDaysInThreeColumns) {
  for (std::string days : {"  0", "  7", "255"}) {
    SCOPED_TRACE(days);
    Screen s;
    DrawStatusFrame(s, "X.CFG");
    DrawStatusGrid(s, StatusCells(), days);
    // Offsets 26 and 10 lead to box column 27, row 11, the Trim cell. Seven characters of label,
    // three of days and two blanks fill its 12 columns, and the 13th character read is the bar,
    // which must not move.
    EXPECT_EQ(s.Text(kBoxLeft + 26, kBoxTop + 10, 13),
              std::string("∙ Trim "_cp437) + days + "  " + std::string("│"_cp437));
  }
}

TEST(MarkCellTest, WritesTheMarkInBoxColoursOverTheFirstCharacterOnly) {
  Screen s;
  DrawStatusFrame(s, "X.CFG");
  DrawStatusGrid(s, StatusCells(), "  0");  // every cell white
  // Narrows the window to the two progress rows, so MarkCell has to reach a cell outside it. The
  // window checks below show that it leaves the whole box as the window afterwards.
  OpenProgressWindow(s);
  MarkCell(s, StatusCell::kCombLog, kMarkRunning);
  EXPECT_EQ(BoxCell(s, 14, 10).ch, uint8_t(kMarkRunning));
  EXPECT_EQ(BoxCell(s, 14, 10).attr, kBox);
  EXPECT_EQ(BoxCell(s, 15, 10).attr, kOff);
  EXPECT_EQ(Cp437ToUtf8(s.Text(kBoxLeft + 13, kBoxTop + 9, 10)), "» Comb Log");
  EXPECT_EQ(s.windowLeft(), kBoxLeft);
  EXPECT_EQ(s.windowBottom(), kBoxBottom);

  MarkCell(s, StatusCell::kLogBackup, kMarkDone);
  EXPECT_EQ(Cp437ToUtf8(s.Text(kBoxLeft + 39, kBoxTop + 10, 10)), "√ Log Bkup");
  EXPECT_EQ(BoxCell(s, 40, 11).attr, kBox);
}

TEST(ProgressWindowTest, ModuleOutputScrollsInsideTheWindowOnly) {
  Screen s;
  DrawStatusFrame(s, "X.CFG");
  DrawStatusGrid(s, StatusCells(), "  0");
  // The reference for the last loop. The junk written below lies in the progress rows, which that
  // loop skips.
  Screen before = s;
  s.SetFullWindow();
  s.SetWindow(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom);
  // Positions are relative to the window: column 2, row 4 of the box is screen column 14, row 10,
  // the top left corner of the progress window.
  s.MoveTo(2, 4);
  s.SetAttribute(0x1E);
  s.Write("junk in the progress rows");  // OpenProgressWindow must clear it
  OpenProgressWindow(s);
  EXPECT_EQ(s.windowLeft(), 14);
  EXPECT_EQ(s.windowTop(), 10);
  EXPECT_EQ(s.windowRight(), 62);
  EXPECT_EQ(s.windowBottom(), 11);
  EXPECT_EQ(s.attribute(), kBox);
  for (int x = 14; x <= 62; ++x) {
    for (int y : {10, 11}) EXPECT_EQ(s.At(x, y), (ScreenCell{' ', kBox}));
  }

  // A module writes five lines, the last one longer than the window.
  s.InfoLine("Processing Node 001");
  s.InfoLine("Processing Node 002");
  s.WriteLine("SOME USER NAME");
  // The window is 49 columns wide, so 60 characters fill one row and wrap 11 onto the next,
  // scrolling the earlier lines out of sight.
  s.Write(std::string(60, 'x'));
  EXPECT_EQ(s.Text(14, 10, 49), std::string(49, 'x'));
  EXPECT_EQ(s.Text(14, 11, 49), std::string(11, 'x') + std::string(38, ' '));

  for (int y = 1; y <= Screen::kRows; ++y) {
    for (int x = 1; x <= Screen::kColumns; ++x) {
      if (x >= 14 && x <= 62 && (y == 10 || y == 11)) continue;
      // An assertion rather than an expectation, so that the first differing cell ends the test
      // instead of each one adding a report.
      ASSERT_EQ(s.At(x, y), before.At(x, y)) << "column " << x << " row " << y;
    }
  }
}

TEST(StatusCellsTest, FollowTheConfigurationFlags) {
  ConfigRecord config;
  config.FileLister = 1;
  config.CombinedLog = 2;  // any non-zero byte is true
  config.BirthdayToday = 1;
  // The Trim cell has no flag of its own: a non-zero number of days switches it on.
  config.DaysToTrim = 9;
  StatusCells cells = FillStatusCells(config);
  StatusCells expected;
  expected[StatusCell::kFileList] = expected[StatusCell::kCombLog] = true;
  expected[StatusCell::kBirthday] = expected[StatusCell::kTrim] = true;
  EXPECT_EQ(cells, expected);

  ConfigRecord all;
  // These eleven flags cover all cells but Trim, which DaysToTrim switches on below.
  for (uint8_t* flag : {&all.FileLister, &all.TopFiles, &all.TopUpDn, &all.TopCallers,
                        &all.ScanActivityLog, &all.CombinedLog, &all.WhoCalledYesterday,
                        &all.DirectVideo, &all.RunBarChart, &all.BirthdayToday, &all.BackupLogs})
    *flag = 1;
  all.DaysToTrim = 255;
  StatusCells on;
  for (int n = 1; n <= 12; ++n) on[static_cast<StatusCell>(n)] = true;
  EXPECT_EQ(FillStatusCells(all), on);
}

}  // namespace
}  // namespace vornix
