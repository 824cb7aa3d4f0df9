#include "generator/status_screen.h"

#include "common/cp437.h"
#include "common/program_title.h"
#include "common/text.h"

namespace vornix {

namespace {

// The cells' texts after their mark.
constexpr std::array<std::string_view, kStatusCellCount> kCellTexts = {
    " File List", " Top Files", " Top Up/Dn", " Top Call", " Act Log", " Comb Log",
    " Who Yest",  " Dir Video", " Bar Chrt",  " Birthday", " Trim ",   " Log Bkup",
};
constexpr int kTrimCell = 11;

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

StatusCells FillStatusCells(const ConfigRecord& c) {
  return {IsSet(c.FileLister),         IsSet(c.TopFiles),        IsSet(c.TopUpDn),
          IsSet(c.TopCallers),         IsSet(c.ScanActivityLog), IsSet(c.CombinedLog),
          IsSet(c.WhoCalledYesterday), IsSet(c.DirectVideo),     IsSet(c.RunBarChart),
          IsSet(c.BirthdayToday),      c.DaysToTrim != 0,        IsSet(c.BackupLogs)};
}

void DrawStatusFrame(Screen& screen, std::string_view shortName) {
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
  screen.Write(Repeat(rule, 25) + std::string("┬"_cp437) + Repeat(rule, 25));
  screen.MoveTo(1, 7);
  screen.Write(" Cfg File : " + RightAlign(shortName, kShortNameWidth) + " " +
               std::string("│"_cp437));
  screen.MoveTo(1, 8);
  const std::string twelve = Repeat(rule, 12);
  screen.Write(twelve + std::string("┬"_cp437) + twelve + std::string("┼"_cp437) + twelve +
               std::string("┬"_cp437) + twelve);
  for (int row = 9; row <= 11; ++row) {
    screen.MoveTo(13, row);
    screen.Write("│            │            │"_cp437);
  }
}

void DrawStatusGrid(Screen& screen, const StatusCells& cells, std::string_view daysText) {
  for (int n = 1; n <= kStatusCellCount; ++n) {
    screen.SetAttribute(cells[n - 1] ? status_attr::kBox : status_attr::kSwitchedOff);
    screen.MoveTo(CellColumn(n), CellRow(n));
    std::string text(1, kMarkPending);
    text += kCellTexts[n - 1];
    if (n == kTrimCell) text += daysText;
    screen.Write(text);
  }
}

void MarkCell(Screen& screen, int n, char mark) {
  SetBoxWindow(screen);
  screen.SetAttribute(status_attr::kBox);
  screen.MoveTo(CellColumn(n), CellRow(n));
  screen.Write(std::string_view(&mark, 1));
}

void OpenProgressWindow(Screen& screen) {
  screen.SetFullWindow();
  screen.SetWindow(kProgressLeft, kProgressTop, kProgressRight, kProgressBottom);
  screen.SetAttribute(status_attr::kBox);
  screen.Clear();
}

}  // namespace vornix
