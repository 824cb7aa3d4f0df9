// The setup dialogs of the Setup menu, the node and file-area selections and
// Init Node.
#include "editor/editor_app.h"

namespace vornix {

int TEditorApp::RunSetupDialog(ui::Dialog& dialog, std::span<uint8_t> record) {
  dialog.SetData(record);
  const int command = ExecView(dialog);
  if (command != ui::cmCancel) {
    dialog.GetData(record);
    state_.Modified = true;
  }
  return command;
}

void TEditorApp::Paths() {}
void TEditorApp::BaudData() {}
void TEditorApp::ProtocolData() {}
void TEditorApp::SearchData() {}
void TEditorApp::Flags() {}
void TEditorApp::ExcludeNames() {}
void TEditorApp::Nodes() {}
void TEditorApp::FileAreas(int) {}
void TEditorApp::InitNode() {}

}  // namespace vornix
