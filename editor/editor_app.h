// EditorApp: the editor's application frame. It builds the menu bar and the
// status line and turns the editor's commands into the dialogs, each of
// which lives in its own file; it holds nothing but the editor's state.
#pragma once

#include <memory>

#include "editor/editor_state.h"
#include "editor/ui/application.h"

namespace vornix {

class EditorApp : public ui::Application {
 public:
  EditorApp(Screen& screen, ui::EventSource& events, EditorState& state);

  // The windowing layer's handling first; then an editor command runs its
  // dialog and is cleared. Other events are left as they are.
  void HandleEvent(ui::Event& event) override;

  EditorState& state() { return state_; }

 protected:
  std::unique_ptr<ui::MenuBar> InitMenuBar(ui::Rect r) override;
  std::unique_ptr<ui::StatusLine> InitStatusLine(ui::Rect r) override;

 private:
  EditorState& state_;
};

}  // namespace vornix
