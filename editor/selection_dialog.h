// Node Processing and the twelve File Area Selection dialogs: sixteen check
// boxes in two columns of eight, one mask word as the record.
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "editor/field_dialog.h"

namespace vornix {

class SelectionDialog : public FieldDialog {
 public:
  // Box k (1 .. 16) reads word followed by PadNumber(firstNumber + k - 1, 3)
  // and is bit k - 1 of mask.
  SelectionDialog(std::string title, const std::string& word, int firstNumber,
                  const std::string& caption, uint16_t& mask);
};

// Nodes 1 .. 16 (NodeMask).
void EditNodes(ui::Application& app, EditorState& state);
// File areas 16 (group - 1) + 1 .. 16 group (AreaMask[group]), group 1 .. 12.
void EditFileAreas(ui::Application& app, EditorState& state, int group);

}  // namespace vornix
