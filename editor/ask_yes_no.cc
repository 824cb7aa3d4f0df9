#include "editor/ask_yes_no.h"

#include <string>

#include "editor/ui/button.h"
#include "editor/ui/label.h"

namespace vornix {

int AskYesNo(ui::Application& app, std::string_view question) {
  const int l = int(question.size());
  ui::Dialog dialog({{0, 0}, {l + 4, 7}}, "Answer . . .");
  dialog.SetCentred();
  // A line break first: the question stands on the second line, centred.
  dialog.Insert<ui::StaticText>(
      ui::Rect{{1, 1}, {l + 2, 2}},
      std::string("\n") + ui::StaticText::kCentre + std::string(question));
  dialog.Insert<ui::Button>(ui::Rect{{6, 3}, {10, 2}}, "~Y~es", ui::kCommandYes);
  dialog.Insert<ui::Button>(ui::Rect{{16, 3}, {9, 2}}, "~N~o", ui::kCommandCancel, true);
  return app.ExecView(dialog);
}

}  // namespace vornix
