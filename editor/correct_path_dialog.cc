/*
 * Builds a dialog as wide as its caption needs and lets FieldDialog move the path into the input
 * line and back.
 */
#include "editor/correct_path_dialog.h"

#include <string>

#include "editor/field_dialog.h"
#include "editor/ui/button.h"
#include "editor/ui/label.h"

namespace vornix {

int AskCorrectPath(ui::Application& app, std::string_view caption, PathText& path) {
  const int l = int(caption.size());
  FieldDialog dialog({{0, 0}, {l + 50, 7}}, "Invalid Name or Name\\Path. Please Correct.");
  dialog.SetCentred();
  // The input line comes first because the label needs a pointer to it. A caption of 21 characters
  // puts it at column 26 of a dialog 71 wide.
  auto* line = dialog.Input({{l + 5, 2}, {43, 1}}, path);
  dialog.Insert<ui::Label>(ui::Rect{{1, 2}, {l + 1, 1}}, std::string(caption), line);
  dialog.Insert<ui::Button>(ui::Rect{{6, 4}, {10, 2}}, "~O~k", ui::kCommandOk, true);
  dialog.Insert<ui::Button>(ui::Rect{{16, 4}, {9, 2}}, "~N~o", ui::kCommandCancel);
  dialog.Insert<ui::Button>(ui::Rect{{25, 4}, {10, 2}}, "~C~reate", ui::kCommandYes);
  // Execute stores the edited path for kCommandYes as well as kCommandOk.
  return dialog.Execute(app);
}

}  // namespace vornix
