// vornixcfg's whole run: the command line, the file's validation and load,
// then the windowed editor on the terminal and the exit sequence.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/ui/terminal.h"
#include "platform/screen.h"

namespace vornix {

// Writes the usage text to out. programPath is the program's own path.
void ShowEditorUsage(std::ostream& out, const std::string& programPath);

// What --help prints.
extern const char* const kEditorHelp;

// The start-up steps before the windowed screen: the arguments and the file.
// Returns the loaded state, or the exit code after the usage text (1) or
// after --help or --version (0).
struct StartUp {
  EditorState state;
  int exitCode = -1;  // -1: go on
  // What a refused command line refused, for a line after the usage screen.
  std::string refusal;
};
// The state's files are env's, which must outlive it.
StartUp PrepareEditor(Env& env, const std::vector<std::string>& args,
                      const std::string& programPath, std::ostream& out);

// The screen and the terminal of the windowed phase. It lives in main, so
// that whatever stops the program can give the terminal back before the
// report is printed.
class EditorScreen {
 public:
  Screen& screen() { return screen_; }
  // Takes over the terminal; nothing (and the reason in why) when it cannot.
  ui::Terminal* Open(std::string& why);
  // Gives the terminal back as it was; does nothing the second time.
  void Close() noexcept { terminal_.reset(); }

 private:
  Screen screen_;
  std::unique_ptr<ui::Terminal> terminal_;
};

// The whole run. Without a terminal on standard input and output it says so
// on err after the checks and returns 1, having written nothing. Leaving with
// changes asks to save them; a save refused because another program holds
// the file returns to the editor, so that no change is lost unasked.
int RunEditor(Env& env, const std::vector<std::string>& args, const std::string& programPath,
              std::ostream& out, std::ostream& err, EditorScreen& screen);

}  // namespace vornix
