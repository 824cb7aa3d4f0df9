/*
 * Lays out one input line per excluded name, each tied directly to its field in the main record,
 * which must therefore outlive the dialog.
 */
#include "editor/exclude_names_dialog.h"

#include "editor/setup_dialog.h"

namespace vornix {

ExcludeNamesDialog::ExcludeNamesDialog(ConfigRecord& main)
    : FieldDialog({{25, 2}, {28, 16}}, "Names to Exclude") {
  Heading({{1, 1}, {25, 1}}, "List of Names to Exclude");
  // Ten names take rows 2 to 11, leaving row 12 free above the buttons.
  for (size_t i = 0; i < main.ExcludeNames.size(); ++i)
    Input({{2, 2 + int(i)}, {24, 1}}, main.ExcludeNames[i]);
  OkAndCancel({6, 13});
}

void EditExcludeNames(ui::Application& app, EditorState& state) {
  ExcludeNamesDialog dialog(state.head.Main);
  RunSetupDialog(app, dialog, state);
}

}  // namespace vornix
