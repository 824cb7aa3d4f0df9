// The correction dialog of the directory check: shows a path that failed
// its test under its caption for the sysop to correct.
#pragma once

#include <string_view>

#include "common/config_record.h"
#include "editor/ui/application.h"

namespace vornix {

// The path takes the edited text unless the dialog ends with kCommandCancel
// ("~N~o" or Esc). Returns the command: kCommandOk for "~O~k" or Enter,
// kCommandYes for "~C~reate".
int AskCorrectPath(ui::Application& app, std::string_view caption, PathText& path);

}  // namespace vornix
