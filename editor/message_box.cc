/*
 * Shows a text in a centred box with a single default button and returns once ExecView ends; the
 * closing command is ignored.
 */
#include "editor/message_box.h"

#include <string>

#include "editor/ui/button.h"
#include "editor/ui/label.h"

namespace vornix {

void ShowMessage(ui::Application& app, std::string_view title, std::string_view text) {
  ui::Dialog dialog({{0, 0}, {60, 12}}, std::string(title));
  dialog.SetCentred();
  dialog.Insert<ui::StaticText>(ui::Rect{{2, 1}, {56, 7}}, std::string(text));
  dialog.Insert<ui::Button>(ui::Rect{{25, 9}, {10, 2}}, "O~K~", ui::kCommandOk, true);
  app.ExecView(dialog);
}

}  // namespace vornix
