/*
 * Connects the menu bar and the status line to the editor's dialogs through command numbers. Menu
 * and status items carry a command, which comes back to HandleEvent as an event, and the switch
 * there calls the matching function with the application and the shared EditorState. The dialogs
 * therefore see each other's edits through that one state. A new command needs its constant, an
 * item that produces it and a case in the switch.
 */
#include "editor/editor_app.h"

#include "editor/about_box.h"
#include "editor/editor_commands.h"
#include "editor/exclude_names_dialog.h"
#include "editor/flags_dialog.h"
#include "editor/init_node.h"
#include "editor/paths_dialog.h"
#include "editor/save_sequence.h"
#include "editor/search_dialogs.h"
#include "editor/selection_dialog.h"

namespace vornix {

using ui::Item;
using ui::Separator;
using ui::Submenu;
namespace key = ui::key;

// Only the reference is kept, so the state must outlive the application. It is bound after the
// base constructor has finished.
EditorApp::EditorApp(Screen& screen, ui::EventSource& events, EditorState& state)
    : Application(screen, events), state_(state) {}

// The bar takes the top row of the rectangle it is given, whatever its height.
std::unique_ptr<ui::MenuBar> EditorApp::InitMenuBar(ui::Rect r) {
  r.size.height = 1;
  std::vector<ui::MenuItem> menus;
  menus.push_back(Submenu("~\xF0~", {Item("~A~bout", kCommandAbout)}));
  menus.push_back(Submenu("~F~ile", {
                                        Item("~I~nit Node", kCommandInitNode),
                                        Item("~S~ave", kCommandSave, key::F(2), "F2"),
                                        Separator(),
                                        Item("E~x~it", ui::kCommandQuit, key::Alt('X'), "Alt-X"),
                                    }));
  // The letters and digits between tildes all differ within this menu, so a new item should take
  // one still unused. Area group g covers areas 16 * (g - 1) + 1 to 16 * g: the fifth item, 65-80,
  // sends kCommandFileAreas1 + 4 = 135.
  menus.push_back(
      Submenu("~S~etup", {
                             Item("P~a~ths", kCommandPaths, key::F(5), "F5"),
                             Item("~N~odes", kCommandNodes, key::F(6), "F6"),
                             Item("~S~earch Data", kCommandSearchData, key::F(7), "F7"),
                             Item("~P~rotocol Data", kCommandProtocolData, key::F(8), "F8"),
                             Item("~B~aud Data", kCommandBaudData, key::F(9), "F9"),
                             Item("~F~lags", kCommandFlags),
                             Item("E~x~clude Names", kCommandExcludeNames),
                             Item("F~i~le Areas 1-16", kCommandFileAreas1),
                             Item("Fi~l~e Areas 17-32", kCommandFileAreas1 + 1),
                             Item("Fil~e~ Areas 33-48", kCommandFileAreas1 + 2),
                             Item("File A~r~eas 49-64", kCommandFileAreas1 + 3),
                             Item("File Areas ~6~5-80", kCommandFileAreas1 + 4),
                             Item("File Areas ~8~1-96", kCommandFileAreas1 + 5),
                             Item("File Areas 9~7~-112", kCommandFileAreas1 + 6),
                             Item("File Areas 11~3~-128", kCommandFileAreas1 + 7),
                             Item("File Areas 12~9~-144", kCommandFileAreas1 + 8),
                             Item("File Areas 14~5~-160", kCommandFileAreas1 + 9),
                             Item("File Areas ~1~61-176", kCommandFileAreas1 + 10),
                             Item("File Areas 177-19~2~", kCommandFileAreas12),
                         }));
  return std::make_unique<ui::MenuBar>(r, std::move(menus));
}

// Takes the bottom row of the rectangle. The name is read from state_, so ConfigShortName must be
// set before this runs. In the config text "\xB3" stands as a literal of its own because C is a
// hex digit and would otherwise be read as part of the escape.
std::unique_ptr<ui::StatusLine> EditorApp::InitStatusLine(ui::Rect r) {
  r = {{r.left(), r.bottom() - 1}, {r.Width(), 1}};
  // The config item is built once, so it shows the name given at start.
  const std::string configItem =
      std::string(23, ' ') + "\xB3" + "Config: " + state_.ConfigShortName;
  // The first item has no text and serves to tie F10 to the menu command. The config item has no
  // key and sends the same command as F2.
  return std::make_unique<ui::StatusLine>(
      r, std::vector<ui::StatusItem>{
             {"", key::F(10), ui::kCommandMenu},
             {"~Alt-X~ Exit", key::Alt('X'), ui::kCommandQuit},
             {"~F2~ Save", key::F(2), kCommandSave},
             {"~Alt-F3~ Close", key::Alt(key::F(3)), ui::kCommandClose},
             {configItem, key::kNone, kCommandSave},
         });
}

void EditorApp::HandleEvent(ui::Event& event) {
  // The base class gets the event by reference and may change it, so its kind is tested only
  // afterwards.
  Application::HandleEvent(event);
  if (event.kind != ui::EventKind::kCommand) return;
  const int command = event.command;
  switch (command) {
    case kCommandNodes:
      EditNodes(*this, state_);
      break;
    case kCommandBaudData:
      EditBaudData(*this, state_);
      break;
    case kCommandProtocolData:
      EditProtocolData(*this, state_);
      break;
    case kCommandSearchData:
      EditActivityData(*this, state_);
      break;
    case kCommandSave:
      SaveSequence(*this, state_);
      break;
    case kCommandFlags:
      EditFlags(*this, state_);
      break;
    case kCommandPaths:
      EditPaths(*this, state_);
      break;
    case kCommandInitNode:
      InitNode(*this, state_);
      break;
    case kCommandExcludeNames:
      EditExcludeNames(*this, state_);
      break;
    case kCommandAbout:
      ShowAbout(*this);
      break;
    default:
      // The twelve area groups share one range instead of twelve cases. Command 135 gives group
      // 135 - 131 + 1 = 5; 130 and 143 lie outside and return without being cleared.
      if (command >= kCommandFileAreas1 && command <= kCommandFileAreas12) {
        EditFileAreas(*this, state_, command - kCommandFileAreas1 + 1);
        break;
      }
      return;  // not the editor's: left as it is
  }
  // Reached once the dialog function has returned; clearing marks the command as handled, so that
  // it is not acted on a second time.
  event.Clear();
}

}  // namespace vornix
