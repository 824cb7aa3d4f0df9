#include "editor/save_sequence.h"

#include "common/exit_codes.h"
#include "editor/ask_yes_no.h"
#include "editor/config_access.h"
#include "editor/correct_path_dialog.h"
#include "editor/directory_check.h"
#include "editor/message_box.h"
#include "platform/file.h"
#include "platform/io_error.h"
#include "platform/program_error.h"

namespace vornix {

namespace {

// Makes the directory that path's test looks for, with its parents. A failure
// is no error here: the test fails again and the dialog comes back.
void CreateDirectoryFor(Env& env, std::string_view path, bool isDirectory) {
  const std::string dir = isDirectory ? std::string(path) : DirectoryPart(path);
  if (dir.empty()) return;
  try {
    env.MakeDirectories(dir);
  } catch (const IoError&) {
  }
}

bool Passes(Env& env, const CheckedPath& checked, const ConfigRecord& main) {
  return PassesCheck(env, checked, (main.*checked.field).str());
}

}  // namespace

SaveResult SaveSequence(ui::Application& app, EditorState& state) {
  if (AskYesNo(app, "Save changes to " + state.ConfigShortName + "?") != ui::kCommandYes)
    return SaveResult::kDeclined;
  PrepareHeadForSave(state);
  if (AskYesNo(app, "  Check directories ?  ") == ui::kCommandYes) CheckDirectories(app, state);
  StoreDaysToTrim(state);
  try {
    SaveConfigHead(*state.Host, state.ConfigPath, state.head);
  } catch (const ProgramError& refused) {
    if (refused.exitCode() != kExitBusy) throw;
    ShowMessage(app, "Not Saved",
                std::string(refused.what()) +
                    "\n\nYour changes are kept: save them again when it has finished.");
    return SaveResult::kRefused;
  }
  state.Modified = false;
  return SaveResult::kSaved;
}

void CheckDirectories(ui::Application& app, EditorState& state) {
  ConfigRecord& main = state.head.Main;
  for (const CheckedPath& checked : kCheckedPaths) {
    PathText& path = main.*checked.field;
    while (!Passes(*state.Host, checked, main)) {
      const int command = AskCorrectPath(app, checked.caption, path);
      // "~N~o" (or Esc) keeps the path as it is and goes on to the next one.
      if (command == ui::kCommandCancel) break;
      if (command == ui::kCommandYes)
        CreateDirectoryFor(*state.Host, path.str(), checked.isDirectory);
    }
  }
}

}  // namespace vornix
