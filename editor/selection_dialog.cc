/*
 * Builds one dialog of sixteen numbered check boxes over one mask word and uses it for the nodes
 * and for the file areas. The mask is bound by reference, so which word is edited is settled by
 * the caller.
 */
#include "editor/selection_dialog.h"

#include <vector>

#include "editor/setup_dialog.h"
#include "editor/ui/label.h"
#include "editor/working_values.h"

namespace vornix {

SelectionDialog::SelectionDialog(std::string title, const std::string& word, int firstNumber,
                                 const std::string& caption, uint16_t& mask)
    : FieldDialog({{10, 2}, {35, 14}}, std::move(title)) {
  std::vector<std::string> items;
  for (int k = 0; k < 16; ++k) items.push_back(word + PadNumber(firstNumber + k, 3));
  auto* boxes = Boxes({{3, 2}, {27, 8}}, std::move(items), mask);
  Insert<ui::Label>(ui::Rect{{2, 1}, {17, 1}}, caption, boxes);
  OkAndCancel({8, 11});
}

void EditNodes(ui::Application& app, EditorState& state) {
  SelectionDialog dialog("Node Processing", "Node", 1, "Nodes to Process", state.NodeMask);
  RunSetupDialog(app, dialog, state);
}

void EditFileAreas(ui::Application& app, EditorState& state, int group) {
  // Group 3 starts at 16 * 2 + 1 = 33 and covers areas 33 to 48 with AreaMask[2].
  SelectionDialog dialog("File Area Selection", "Area", 16 * (group - 1) + 1, "Files to Process",
                         state.AreaMask[size_t(group - 1)]);
  RunSetupDialog(app, dialog, state);
}

}  // namespace vornix
