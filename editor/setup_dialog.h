// How every setup dialog runs: the fields go into the controls, and a dialog
// closed with anything but Cancel stores its values and sets Modified (even
// when nothing was changed, so leaving asks to save).
#pragma once

#include "editor/editor_state.h"
#include "editor/field_dialog.h"

namespace vornix {

// Returns the command that ended the dialog.
int RunSetupDialog(ui::Application& app, FieldDialog& dialog, EditorState& state);

}  // namespace vornix
