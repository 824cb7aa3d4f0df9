/*
 * Joins the credit lines into one text, shows it in a centred dialog with a single button and
 * ignores the command that ends it.
 */
#include "editor/about_box.h"

#include "editor/ui/button.h"
#include "editor/ui/label.h"

namespace vornix {

namespace {
// The credit lines, each shown centred.
constexpr const char* kAboutLines[] = {
    "Vornix v4.1 Install",
    "Copyright (c) 2026 Brellan BBS",
    "The BBS bulletin generator",
    "and its configuration editor",
    "Help and updates: see the README",
    "shipped with Vornix.",
};
}  // namespace

void ShowAbout(ui::Application& app) {
  ui::Dialog dialog({{0, 0}, {40, 11}}, "About");
  dialog.SetCentred();
  std::string text;
  for (const char* line : kAboutLines) {
    // The break goes between lines, not before the first, so six lines fill exactly the six rows
    // of the text control below.
    if (!text.empty()) text += '\n';
    text += ui::StaticText::kCentre;
    text += line;
  }
  dialog.Insert<ui::StaticText>(ui::Rect{{1, 1}, {38, 6}}, text);
  dialog.Insert<ui::Button>(ui::Rect{{15, 8}, {10, 2}}, "O~K", ui::kCommandOk, true);
  app.ExecView(dialog);
}

}  // namespace vornix
