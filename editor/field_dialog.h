// A dialog whose controls edit fields of the configuration's records. Each
// control that carries data is inserted together with the field it edits, so
// the dialog's record (field_record.h) and its controls come from one list
// and cannot disagree about the bytes.
#pragma once

#include <string>
#include <vector>

#include "editor/field_record.h"
#include "editor/ui/application.h"
#include "editor/ui/check_boxes.h"
#include "editor/ui/input_line.h"

namespace vornix {

class FieldDialog : public ui::Dialog {
 public:
  using ui::Dialog::Dialog;

  // An input line holding as many characters as field's capacity.
  template <size_t N>
  ui::InputLine* Input(const ui::Rect& bounds, Text<N>& field) {
    auto* line = Insert<ui::InputLine>(bounds, int(N));
    record_.Add(field);
    return line;
  }
  // A cluster of check boxes whose value is mask (bit k = box k + 1).
  ui::CheckBoxes* Boxes(const ui::Rect& bounds, std::vector<std::string> items, uint16_t& mask);
  // A heading: a label linked to no control.
  void Heading(const ui::Rect& bounds, std::string text);
  // "~O~k" (the default button) and "Cancel" side by side, from at.
  void OkAndCancel(ui::Point at);

  const FieldRecord& record() const { return record_; }

  // Fills the controls from the fields, executes the dialog on app's desktop
  // and, unless it ended with kCommandCancel, stores the controls' values in
  // the fields. Returns the command that ended it.
  int Execute(ui::Application& app);

 private:
  FieldRecord record_;
};

}  // namespace vornix
