#include "editor/editor_app.h"

#include "editor/editor_commands.h"
#include "editor/ui/button.h"
#include "editor/ui/label.h"

namespace vornix {

using ui::Item;
using ui::Rect;
using ui::Separator;
using ui::Submenu;
namespace key = ui::key;

namespace {
// The About box's credit lines, each shown centred.
constexpr const char* kAboutLines[] = {
    "Vornix v4.1 Install",
    "Copyright (c) 2026 Brellan BBS",
    "The BBS bulletin generator",
    "and its configuration editor",
    "Help and updates: see the README",
    "shipped with Vornix.",
};
}  // namespace

TEditorApp::TEditorApp(Screen& screen, ui::EventSource& events, EditorState& state)
    : Application(screen, events), state_(state) {}

std::unique_ptr<ui::MenuBar> TEditorApp::InitMenuBar(Rect r) {
  r.by = r.ay + 1;
  std::vector<ui::MenuItem> menus;
  menus.push_back(Submenu("~\xF0~", {Item("~A~bout", cmAbout)}));
  menus.push_back(Submenu("~F~ile", {
                                        Item("~I~nit Node", cmInitNode),
                                        Item("~S~ave", cmSave, key::F(2), "F2"),
                                        Separator(),
                                        Item("E~x~it", ui::cmQuit, key::Alt('X'), "Alt-X"),
                                    }));
  menus.push_back(Submenu("~S~etup", {
                                         Item("P~a~ths", cmPaths, key::F(5), "F5"),
                                         Item("~N~odes", cmNodes, key::F(6), "F6"),
                                         Item("~S~earch Data", cmSearchData, key::F(7), "F7"),
                                         Item("~P~rotocol Data", cmProtocolData, key::F(8), "F8"),
                                         Item("~B~aud Data", cmBaudData, key::F(9), "F9"),
                                         Item("~F~lags", cmFlags),
                                         Item("E~x~clude Names", cmExcludeNames),
                                         Item("F~i~le Areas 1-16", cmFileAreas1),
                                         Item("Fi~l~e Areas 17-32", cmFileAreas1 + 1),
                                         Item("Fil~e~ Areas 33-48", cmFileAreas1 + 2),
                                         Item("File A~r~eas 49-64", cmFileAreas1 + 3),
                                         Item("File Areas ~6~5-80", cmFileAreas1 + 4),
                                         Item("File Areas ~8~1-96", cmFileAreas1 + 5),
                                         Item("File Areas 9~7~-112", cmFileAreas1 + 6),
                                         Item("File Areas 11~3~-128", cmFileAreas1 + 7),
                                         Item("File Areas 12~9~-144", cmFileAreas1 + 8),
                                         Item("File Areas 14~5~-160", cmFileAreas1 + 9),
                                         Item("File Areas ~1~61-176", cmFileAreas1 + 10),
                                         Item("File Areas 177-19~2~", cmFileAreas12),
                                     }));
  return std::make_unique<ui::MenuBar>(r, std::move(menus));
}

std::unique_ptr<ui::StatusLine> TEditorApp::InitStatusLine(Rect r) {
  r.ay = r.by - 1;
  // The config item is built once, so it shows the name given at start.
  const std::string configItem =
      std::string(23, ' ') + "\xB3" + "Config: " + state_.ConfigShortName;
  return std::make_unique<ui::StatusLine>(r,
                                          std::vector<ui::StatusItem>{
                                              {"", key::F(10), ui::cmMenu},
                                              {"~Alt-X~ Exit", key::Alt('X'), ui::cmQuit},
                                              {"~F2~ Save", key::F(2), cmSave},
                                              {"~Alt-F3~ Close", key::Alt(key::F(3)), ui::cmClose},
                                              {configItem, key::kNone, cmSave},
                                          });
}

void TEditorApp::HandleEvent(ui::Event& event) {
  Application::HandleEvent(event);
  if (event.kind != ui::EventKind::kCommand) return;
  const int command = event.command;
  switch (command) {
    case cmNodes:
      Nodes();
      break;
    case cmBaudData:
      BaudData();
      break;
    case cmProtocolData:
      ProtocolData();
      break;
    case cmSearchData:
      SearchData();
      break;
    case cmSave:
      SaveSequence();
      break;
    case cmFlags:
      Flags();
      break;
    case cmPaths:
      Paths();
      break;
    case cmInitNode:
      InitNode();
      break;
    case cmExcludeNames:
      ExcludeNames();
      break;
    case cmAbout:
      About();
      break;
    default:
      if (command >= cmFileAreas1 && command <= cmFileAreas12) {
        FileAreas(command - cmFileAreas1 + 1);
        break;
      }
      return;  // not the editor's: left as it is
  }
  event.Clear();
}

void TEditorApp::About() {
  ui::Dialog dialog({0, 0, 40, 11}, "About");
  dialog.SetCentred();
  std::string text;
  for (const char* line : kAboutLines) {
    if (!text.empty()) text += '\n';
    text += ui::StaticText::kCentre;
    text += line;
  }
  dialog.Insert<ui::StaticText>(Rect{1, 1, 39, 7}, text);
  dialog.Insert<ui::Button>(Rect{15, 8, 25, 10}, "O~K", ui::cmOK, true);
  ExecView(dialog);
}

int TEditorApp::AskYesNo(std::string_view question) {
  const int l = int(question.size());
  ui::Dialog dialog({0, 0, l + 4, 7}, "Answer . . .");
  dialog.SetCentred();
  dialog.Insert<ui::StaticText>(
      Rect{1, 1, l + 3, 3}, std::string("\n") + ui::StaticText::kCentre + std::string(question));
  dialog.Insert<ui::Button>(Rect{6, 3, 16, 5}, "~Y~es", ui::cmYes);
  dialog.Insert<ui::Button>(Rect{16, 3, 25, 5}, "~N~o", ui::cmCancel, true);
  return ExecView(dialog);
}

}  // namespace vornix
