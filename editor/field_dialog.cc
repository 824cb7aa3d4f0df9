/*
 * Keeps a dialog's controls and its field record in step, then exchanges their values as one run
 * of bytes. Controls must be inserted in the order their fields are added, since position alone
 * matches them.
 */
#include "editor/field_dialog.h"

#include "editor/ui/button.h"
#include "editor/ui/label.h"

namespace vornix {

ui::CheckBoxes* FieldDialog::Boxes(const ui::Rect& bounds, std::vector<std::string> items,
                                   uint16_t& mask) {
  auto* boxes = Insert<ui::CheckBoxes>(bounds, std::move(items));
  record_.Add(mask);
  return boxes;
}

void FieldDialog::Heading(const ui::Rect& bounds, std::string text) {
  // Adds nothing to the record, because a label carries no data.
  Insert<ui::Label>(bounds, std::move(text), nullptr);
}

void FieldDialog::OkAndCancel(ui::Point at) {
  Insert<ui::Button>(ui::Rect{at, {10, 2}}, "~O~k", ui::kCommandOk, true);
  Insert<ui::Button>(ui::Rect{{at.x + 10, at.y}, {9, 2}}, "Cancel", ui::kCommandCancel);
}

int FieldDialog::Execute(ui::Application& app) {
  std::vector<uint8_t> bytes = record_.Bytes();
  SetData(bytes);
  const int command = app.ExecView(*this);
  // Any command but cancel stores, so a further button with its own command also keeps the edits.
  if (command != ui::kCommandCancel) {
    GetData(bytes);
    record_.Store(bytes);
  }
  return command;
}

}  // namespace vornix
