// Saving: the questions, the preparation of the records, the directory check
// with its correction dialog, and the write of the file's first 3697 bytes.
#pragma once

#include "editor/editor_state.h"
#include "editor/ui/application.h"

namespace vornix {

enum class SaveResult {
  kDeclined,  // the save question was answered no: nothing was changed
  kSaved,     // the file was written; Modified is false
  kRefused,   // another program holds the file: a message said so, nothing
              // was written and Modified is still set
};

// The whole sequence; a failed write stops the program with its IoError.
SaveResult SaveSequence(ui::Application& app, EditorState& state);

// For each of the nine paths whose test fails, the correction dialog, until
// the path passes or the sysop answers "~N~o". "~C~reate" makes the missing
// directory and tests again.
void CheckDirectories(ui::Application& app, EditorState& state);

}  // namespace vornix
