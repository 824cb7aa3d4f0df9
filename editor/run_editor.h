// vornixcfg's whole run: the command line, the file's validation and load,
// then the windowed editor on the terminal and the exit sequence.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "editor/editor_state.h"

namespace vornix {

// Writes the usage text to out. programPath is the program's own path.
void ShowEditorUsage(std::ostream& out, const std::string& programPath);

// The start-up steps before the windowed screen: the arguments and the file.
// Returns the loaded state, or the exit code after the usage text (1).
struct StartUp {
  EditorState state;
  int exitCode = -1;  // -1: go on
};
StartUp PrepareEditor(const std::vector<std::string>& args, const std::string& programPath,
                      std::ostream& out);

// The whole run. Without a terminal on standard input and output it says so
// on err after the checks and returns 1, having written nothing.
int RunEditor(const std::vector<std::string>& args, const std::string& programPath,
              std::ostream& out, std::ostream& err);

}  // namespace vornix
