/*
 * Lays out the prefix and path lines, binding each to its field in the loaded main record, and
 * leaves running the dialog and storing its values to RunSetupDialog.
 */
#include "editor/paths_dialog.h"

#include "common/config_captions.h"
#include "editor/setup_dialog.h"
#include "editor/ui/label.h"

namespace vornix {

namespace {

constexpr int kLineColumn = 25;
constexpr int kPathLineWidth = 31;

}  // namespace

PathsDialog::PathsDialog(ConfigRecord& main)
    : FieldDialog({{10, 3}, {60, 15}}, "Names and/or Paths for Bulletins") {
  auto* prefix = Input({{kLineColumn, 1}, {7, 1}}, main.BulletinPrefix);
  Insert<ui::Label>(ui::Rect{{1, 1}, {23, 1}}, "5 Char Bulletin Prefix", prefix);
  int row = 2;
  // Each path's line and, behind it, its label to the left of it.
  for (const PathSetting& path : kPathSettings) {
    // The order of kPathSettings sets both the screen rows and the order of the bytes in the
    // dialog's record.
    auto* line = Input({{kLineColumn, row}, {kPathLineWidth, 1}}, main.*path.Field);
    Insert<ui::Label>(ui::Rect{{1, row}, {path.LabelWidth, 1}}, std::string(path.Caption), line);
    ++row;
  }
  OkAndCancel({38, 12});
}

void EditPaths(ui::Application& app, EditorState& state) {
  PathsDialog dialog(state.head.Main);
  // The dialog refers to the fields in state, so state must outlive it.
  RunSetupDialog(app, dialog, state);
}

}  // namespace vornix
