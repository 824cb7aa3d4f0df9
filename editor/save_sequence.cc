// Saving: the questions, the directory check with its correction dialog, and
// the in-place write of the image.
#include "editor/directory_check.h"
#include "editor/editor_app.h"
#include "editor/ui/button.h"
#include "editor/ui/input_line.h"
#include "editor/ui/label.h"
#include "platform/file.h"
#include "platform/io_error.h"

namespace vornix {

using ui::Rect;

namespace {
constexpr int kPathCapacity = 67;

// Makes the directory that path's test looks for, with its parents. A failure
// is no error here: the test fails again and the dialog comes back.
void CreateDirectoryFor(std::string_view path, bool isDirectory) {
  const std::string dir = isDirectory ? std::string(path) : DirectoryPart(path);
  if (dir.empty()) return;
  try {
    MakeDirectories(dir);
  } catch (const IoError&) {
  }
}
}  // namespace

void TEditorApp::SaveSequence() {
  if (AskYesNo("Save changes to " + state_.ConfigShortName + "?") != ui::cmYes) return;
  PrepareImageForSave(state_);
  if (AskYesNo("  Check directories ?  ") == ui::cmYes) CheckDirectories();
  StoreDaysToTrim(state_);
  WriteConfigImage(state_.ConfigName, state_.image);
  state_.Modified = false;
}

int TEditorApp::AskCorrectPath(std::string_view caption, size_t pathOffset) {
  const int l = int(caption.size());
  ui::Dialog dialog({0, 0, l + 50, 7}, "Invalid Name or Name\\Path. Please Correct.");
  dialog.SetCentred();
  auto* line = dialog.Insert<ui::InputLine>(Rect{l + 5, 2, l + 48, 3}, kPathCapacity);
  dialog.Insert<ui::Label>(Rect{1, 2, l + 2, 3}, std::string(caption), line);
  dialog.Insert<ui::Button>(Rect{6, 4, 16, 6}, "~O~k", ui::cmOK, true);
  dialog.Insert<ui::Button>(Rect{16, 4, 25, 6}, "~N~o", ui::cmCancel);
  dialog.Insert<ui::Button>(Rect{25, 4, 35, 6}, "~C~reate", ui::cmYes);
  std::span<uint8_t> path = state_.image.span(pathOffset, kPathCapacity + 1);
  dialog.SetData(path);
  const int command = ExecView(dialog);
  if (command != ui::cmCancel) dialog.GetData(path);
  return command;
}

void TEditorApp::CheckDirectories() {
  for (const CheckedPath& checked : kCheckedPaths) {
    auto passes = [&] {
      const std::string path = state_.image.TextAt(checked.offset, kPathCapacity);
      return checked.isDirectory ? DirectoryExists(path) : PathNameExists(path);
    };
    while (!passes()) {
      const int command = AskCorrectPath(checked.caption, checked.offset);
      // "~N~o" (or Esc) keeps the path as it is and goes on to the next one.
      if (command == ui::cmCancel) break;
      if (command == ui::cmYes) {
        CreateDirectoryFor(state_.image.TextAt(checked.offset, kPathCapacity), checked.isDirectory);
      }
    }
  }
}

}  // namespace vornix
