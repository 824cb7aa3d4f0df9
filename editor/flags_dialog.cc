/*
 * Edits the run flags and the days to trim in one dialog. The check boxes are bound to the state's
 * flag mask itself, while the days go through a local text that is copied back only after an
 * accepted dialog and then range-checked.
 */
#include "editor/flags_dialog.h"

#include "editor/setup_dialog.h"
#include "editor/ui/label.h"
#include "editor/working_values.h"

namespace vornix {

FlagsDialog::FlagsDialog(uint16_t& flagMask, Text<3>& daysText)
    : FieldDialog({{10, 2}, {45, 17}}, "Flag Processing") {
  auto* boxes =
      Boxes({{3, 2}, {37, 11}},
            {"File Lister", "Top 15 Files", "Top 10 Upload/Downloaders", "Top 10 callers/Messagers",
             "Scan Activity Log", " Combined Activity Log Bull", "Who Called Yesterday",
             "Use Direct Video", "Run Bar Chart", "Birthday Today", "Backup Activity Logs"},
            flagMask);
  Insert<ui::Label>(ui::Rect{{2, 1}, {19, 1}}, "Marked X for true", boxes);
  auto* days = Input({{32, 13}, {5, 1}}, daysText);
  Insert<ui::Label>(ui::Rect{{1, 13}, {29, 1}}, "Days to trim (0 for no trim)", days);
  OkAndCancel({8, 14});
}

void EditFlags(ui::Application& app, EditorState& state) {
  Text<3> days;
  days.Set(state.DaysText);
  FlagsDialog dialog(state.FlagMask, days);
  if (RunSetupDialog(app, dialog, state) == ui::kCommandCancel) return;
  state.DaysText = days.str();
  // "30" is kept, while "0" and "300" both end as "0", which the label gives as no trim.
  const int32_t daysToTrim = TextToInt(state.DaysText);
  if (daysToTrim < 1 || daysToTrim > 255) state.DaysText = "0";
}

}  // namespace vornix
