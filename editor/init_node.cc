/*
 * Asks for a node number, then for a confirmation, and has ResetNodeStats write the reset to the
 * configuration file straight away. Cancelling the dialog, any answer but yes, or a number out of
 * range ends it with nothing written.
 */
#include "editor/init_node.h"

#include "common/exit_codes.h"
#include "editor/ask_yes_no.h"
#include "editor/config_access.h"
#include "editor/message_box.h"
#include "editor/ui/button.h"
#include "editor/ui/input_line.h"
#include "editor/ui/label.h"
#include "editor/working_values.h"
#include "platform/program_error.h"

namespace vornix {

namespace {
constexpr int kFirstNode = 1;
constexpr int kLastNode = 16;
}  // namespace

void InitNode(ui::Application& app, const EditorState& state) {
  ui::Dialog dialog({{22, 8}, {30, 6}}, "");
  // The "~Y~es" button stands inside the dialog, under the input line.
  dialog.Insert<ui::Button>(ui::Rect{{10, 3}, {10, 2}}, "~Y~es", ui::kCommandYes, true);
  // The button comes first in the Tab order, yet the line has the focus at the start, because
  // FocusFirst prefers a control that is not a button.
  auto* line = dialog.Insert<ui::InputLine>(ui::Rect{{19, 1}, {5, 1}}, 4);
  dialog.Insert<ui::Label>(ui::Rect{{1, 1}, {17, 1}}, "Node # to Reset ", line);
  line->SetText("1");
  if (app.ExecView(dialog) == ui::kCommandCancel) return;
  const std::string text = line->text();
  if (AskYesNo(app, "Are you sure you want to Init Node " + text) != ui::kCommandYes) return;
  const int32_t node = TextToInt(text);
  // 1 and 16 pass; 0 and 17 end here without a message.
  if (node < kFirstNode || node > kLastNode) return;
  try {
    ResetNodeStats(*state.Host, state.ConfigPath, node);
  } catch (const ProgramError& refused) {
    // Only a busy file is answered here; any other ProgramError goes on to the caller.
    if (refused.exitCode() != kExitBusy) throw;
    ShowMessage(app, "Node Not Reset",
                std::string(refused.what()) + "\n\nTry Init Node again when it has finished.");
  }
}

}  // namespace vornix
