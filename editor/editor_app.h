// TEditorApp: the editor's application frame. It replaces three operations of
// the windowing layer's application: HandleEvent (the command dispatch),
// InitMenuBar and InitStatusLine. Its dialogs are member operations, spread
// over the files of their topics (the frame here, saving in save_sequence.cc,
// the setup dialogs in setup_dialogs.cc).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/ui/application.h"

namespace vornix {

class TEditorApp : public ui::Application {
 public:
  TEditorApp(Screen& screen, ui::EventSource& events, EditorState& state);

  void HandleEvent(ui::Event& event) override;

  // The About box.
  void About();
  // The confirmation box: cmYes for "~Y~es", cmCancel for "~N~o", Esc or Enter.
  int AskYesNo(std::string_view question);

  // Saving (save_sequence.cc).
  void SaveSequence();
  // The correction dialog for the path text at image offset pathOffset; the
  // path takes the edited text unless the dialog ends with cmCancel.
  // Returns the command that ended it.
  int AskCorrectPath(std::string_view caption, size_t pathOffset);
  void CheckDirectories();

  // The setup dialogs (setup_dialogs.cc).
  // Runs dialog on record: fills the controls from it, executes the dialog
  // and, unless it ended with cmCancel, copies the controls back and sets
  // Modified. Returns the ending command.
  int RunSetupDialog(ui::Dialog& dialog, std::span<uint8_t> record);
  void Paths();
  void BaudData();
  void ProtocolData();
  void SearchData();
  void Flags();
  void ExcludeNames();
  void Nodes();
  void FileAreas(int group);
  void InitNode();

  EditorState& state() { return state_; }

 protected:
  std::unique_ptr<ui::MenuBar> InitMenuBar(ui::Rect r) override;
  std::unique_ptr<ui::StatusLine> InitStatusLine(ui::Rect r) override;

 private:
  EditorState& state_;
};

}  // namespace vornix
