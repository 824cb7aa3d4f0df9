// Flag Processing: the eleven run flags as check boxes and the days to trim.
#pragma once

#include "common/text.h"
#include "editor/editor_state.h"
#include "editor/field_dialog.h"

namespace vornix {

// Record: the flag mask as a word, then the days to trim as a text of
// capacity 3 (2 + 4 bytes).
class FlagsDialog : public FieldDialog {
 public:
  FlagsDialog(uint16_t& flagMask, Text<3>& daysText);
};

// Runs the dialog on the working values; accepted days to trim outside
// 1 .. 255 become "0".
void EditFlags(ui::Application& app, EditorState& state);

}  // namespace vornix
