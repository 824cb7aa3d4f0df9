/*
 * Draws the status screen and keeps its marks up to date through the screen's current window and
 * attribute, which these functions share. DrawStatusFrame comes first, as it clears everything and
 * leaves the box window that DrawStatusGrid writes in. Output of a running module belongs in the
 * window set by OpenProgressWindow. MarkCell switches back to the box, so the progress window must
 * be opened again, which also clears it, before more progress is written.
 */
#include "generator/status_screen.h"

#include "common/cp437.h"
#include "common/program_title.h"
#include "common/text.h"

namespace vornix {

namespace {

// The cells' texts after their mark, in screen order.
constexpr std::array<std::string_view, kStatusCellCount> kCellTexts = {
    " File List", " Top Files", " Top Up/Dn", " Top Call", " Act Log", " Comb Log",
    " Who Yest",  " Dir Video", " Bar Chrt",  " Birthday", " Trim ",   " Log Bkup",
};

constexpr size_t kShortTitleLength = 12;
constexpr int kShortNameWidth = 12;

void SetBoxWindow(Screen& screen) {
  screen.SetWindow(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom);
}

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

// Trim is the one cell taken from a number instead of a flag: a nonzero count of days switches it
// on.
StatusCells FillStatusCells(const ConfigRecord& c) {
  StatusCells cells;
  cells[StatusCell::kFileList] = IsSet(c.FileLister);
  cells[StatusCell::kTopFiles] = IsSet(c.TopFiles);
  cells[StatusCell::kTopUpDn] = IsSet(c.TopUpDn);
  cells[StatusCell::kTopCall] = IsSet(c.TopCallers);
  cells[StatusCell::kActLog] = IsSet(c.ScanActivityLog);
  cells[StatusCell::kCombLog] = IsSet(c.CombinedLog);
  cells[StatusCell::kWhoYest] = IsSet(c.WhoCalledYesterday);
  cells[StatusCell::kDirVideo] = IsSet(c.DirectVideo);
  cells[StatusCell::kBarChart] = IsSet(c.RunBarChart);
  cells[StatusCell::kBirthday] = IsSet(c.BirthdayToday);
  cells[StatusCell::kTrim] = c.DaysToTrim != 0;
  cells[StatusCell::kLogBackup] = IsSet(c.BackupLogs);
  return cells;
}

void DrawStatusFrame(Screen& screen, std::string_view shortName) {
  // The full window must be set before the first Clear, or only the window left by earlier output
  // would be blanked. The second Clear then fills just the box with its own colour.
  screen.SetFullWindow();
  screen.SetAttribute(status_attr::kBackground);
  screen.Clear();
  SetBoxWindow(screen);
  screen.SetAttribute(status_attr::kBox);
  screen.Clear();

  screen.MoveTo(20, 1);
  screen.Write(kProgramTitle.substr(0, kShortTitleLength));
  screen.MoveTo(11, 2);
  screen.Write(kStatusCredit);

  const std::string_view rule = "─"_cp437;
  screen.MoveTo(1, 3);
  screen.Write(Repeat(rule, 51));
  screen.MoveTo(1, 6);
  // The box is 51 columns wide (13 to 63), so 25 + 1 + 25 fills the line and puts the joint in
  // column 26. The bar after the configuration name meets it there: 12 + 12 + 1 columns come
  // before it.
  screen.Write(Repeat(rule, 25) + std::string("┬"_cp437) + Repeat(rule, 25));
  screen.MoveTo(1, 7);
  screen.Write(" Cfg File : " + RightAlign(shortName, kShortNameWidth) + " " +
               std::string("│"_cp437));
  screen.MoveTo(1, 8);
  const std::string twelve = Repeat(rule, 12);
  // Four cells of 12 columns and three joints make 51. The joints fall in columns 13, 26 and 39,
  // where the bars of rows 9 to 11 continue them.
  screen.Write(twelve + std::string("┬"_cp437) + twelve + std::string("┼"_cp437) + twelve +
               std::string("┬"_cp437) + twelve);
  for (int row = 9; row <= 11; ++row) {
    screen.MoveTo(13, row);
    screen.Write("│            │            │"_cp437);
  }
}

void DrawStatusGrid(Screen& screen, const StatusCells& cells, std::string_view daysText) {
  for (int n = 1; n <= kStatusCellCount; ++n) {
    const StatusCell cell = static_cast<StatusCell>(n);
    screen.SetAttribute(cells[cell] ? status_attr::kBox : status_attr::kSwitchedOff);
    // Cell 7, for example, gets column (6 % 4) * 13 + 1 = 27 and row 6 / 4 + 9 = 10.
    screen.MoveTo(CellColumn(cell), CellRow(cell));
    std::string text(1, kMarkPending);
    text += kCellTexts[size_t(n - 1)];
    // The mark and " Trim " take 7 of the cell's 12 columns, so daysText has room for 5 characters
    // before it reaches the bar.
    if (cell == StatusCell::kTrim) text += daysText;
    screen.Write(text);
  }
}

void MarkCell(Screen& screen, StatusCell cell, char mark) {
  SetBoxWindow(screen);
  screen.SetAttribute(status_attr::kBox);
  screen.MoveTo(CellColumn(cell), CellRow(cell));
  screen.Write(std::string_view(&mark, 1));
}

void OpenProgressWindow(Screen& screen) {
  screen.SetFullWindow();
  screen.SetWindow(kProgressLeft, kProgressTop, kProgressRight, kProgressBottom);
  screen.SetAttribute(status_attr::kBox);
  screen.Clear();
}

}  // namespace vornix
