// Names and/or Paths for Bulletins: the bulletin prefix and the nine paths.
#pragma once

#include "common/config_record.h"
#include "editor/editor_state.h"
#include "editor/field_dialog.h"

namespace vornix {

// Its record is BulletinPrefix and the nine paths FileListPath .. BbsDir in
// file order (file offsets 1539 to 2156).
class PathsDialog : public FieldDialog {
 public:
  explicit PathsDialog(ConfigRecord& main);
};

void EditPaths(ui::Application& app, EditorState& state);

}  // namespace vornix
