/*
 * Runs a field dialog and marks the state modified unless Cancel ended it.
 */
#include "editor/setup_dialog.h"

namespace vornix {

int RunSetupDialog(ui::Application& app, FieldDialog& dialog, EditorState& state) {
  const int command = dialog.Execute(app);
  if (command != ui::kCommandCancel) state.Modified = true;
  return command;
}

}  // namespace vornix
