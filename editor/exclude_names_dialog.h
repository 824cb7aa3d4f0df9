// Names to Exclude: the ten user names left out of the user bulletins.
#pragma once

#include "common/config_record.h"
#include "editor/editor_state.h"
#include "editor/field_dialog.h"

namespace vornix {

// Record: ExcludeNames 1..10 (file offsets 25 to 284). The names stay as
// typed; saving upper-cases them.
class ExcludeNamesDialog : public FieldDialog {
 public:
  explicit ExcludeNamesDialog(ConfigRecord& main);
};

void EditExcludeNames(ui::Application& app, EditorState& state);

}  // namespace vornix
