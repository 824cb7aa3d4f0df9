/*
 * Builds the bulletin paths dialog from a table, one input line per row with its label to the
 * left. The input lines are bound to the fields of the loaded main record, so there is no
 * copy-back step here; RunSetupDialog runs the dialog and sets Modified.
 */
#include "editor/paths_dialog.h"

#include "editor/setup_dialog.h"
#include "editor/ui/label.h"

namespace vornix {

namespace {

// Each path's line and, behind it, its label to the left of it.
struct PathField {
  // A pointer to member, so the constant table can name a field before a record is known;
  // main.*path.field then picks it.
  PathText ConfigRecord::*field;
  int labelWidth;
  const char* caption;
};

constexpr PathField kPaths[] = {
    {&ConfigRecord::FileListPath, 22, "Path\\Name File list"},
    {&ConfigRecord::TopUpDnPath, 22, "Path\\Name Top ul/dl"},
    {&ConfigRecord::TopCallsPath, 22, "Path\\Name Top Calls"},
    {&ConfigRecord::NodeBulletinDir, 22, "Path for Activity.xxx"},
    {&ConfigRecord::WhoYestPath, 22, "Path\\Name Who Yest "},
    {&ConfigRecord::TopFilesPath, 23, "Path\\Name Top 15 Files"},
    {&ConfigRecord::BarChartPath, 22, "Path\\Name of BarChart"},
    {&ConfigRecord::BirthdayPath, 22, "Path\\Name for Birthdays"},
    {&ConfigRecord::BbsDir, 22, "Path for Makewild.dat"},
};

constexpr int kLineColumn = 25;
constexpr int kPathLineWidth = 31;

}  // namespace

PathsDialog::PathsDialog(ConfigRecord& main)
    : FieldDialog({{10, 3}, {60, 15}}, "Names and/or Paths for Bulletins") {
  auto* prefix = Input({{kLineColumn, 1}, {7, 1}}, main.BulletinPrefix);
  Insert<ui::Label>(ui::Rect{{1, 1}, {23, 1}}, "5 Char Bulletin Prefix", prefix);
  // Row 1 holds the prefix, so the nine paths fill rows 2 to 10, above the buttons on row 12.
  int row = 2;
  for (const PathField& path : kPaths) {
    auto* line = Input({{kLineColumn, row}, {kPathLineWidth, 1}}, main.*path.field);
    Insert<ui::Label>(ui::Rect{{1, row}, {path.labelWidth, 1}}, path.caption, line);
    ++row;
  }
  OkAndCancel({38, 12});
}

void EditPaths(ui::Application& app, EditorState& state) {
  PathsDialog dialog(state.head.Main);
  RunSetupDialog(app, dialog, state);
}

}  // namespace vornix
