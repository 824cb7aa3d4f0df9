// The setup dialogs of the Setup menu, the node and file-area selections and
// Init Node. Each dialog's controls are inserted in the order of its record.
#include <array>
#include <vector>

#include "common/bytes.h"
#include "editor/editor_app.h"
#include "editor/ui/button.h"
#include "editor/ui/check_boxes.h"
#include "editor/ui/input_line.h"
#include "editor/ui/label.h"
#include "editor/working_values.h"
#include "platform/file.h"

namespace vornix {

using ui::Button;
using ui::CheckBoxes;
using ui::Dialog;
using ui::InputLine;
using ui::Label;
using ui::Rect;

namespace {

// Capacities in characters. A text takes one byte more in the record, 23 for a search and 8 for an
// output, and the record sizes below rest on that.
constexpr int kSearchLength = 22;
constexpr int kOutputLength = 7;

// x and y are the left column and top row of the pair. A Rect here gives two corners, the right
// and bottom edges excluded, so the first button is 10 wide and 2 high.
void OkAndCancel(Dialog& dialog, int x, int y) {
  dialog.Insert<Button>(Rect{x, y, x + 10, y + 2}, "~O~k", ui::cmOK, true);
  dialog.Insert<Button>(Rect{x + 10, y, x + 19, y + 2}, "Cancel", ui::cmCancel);
}

void Headings(Dialog& dialog) {
  dialog.Insert<Label>(Rect{2, 1, 22, 2}, "Data to Search For", nullptr);
  dialog.Insert<Label>(Rect{32, 1, 52, 2}, "Output to Bulletin", nullptr);
}

// The Node Processing and File Area Selection dialogs: sixteen boxes in two
// columns of eight.
void SelectionDialog(Dialog& dialog, const std::string& word, int firstNumber,
                     const std::string& caption) {
  std::vector<std::string> items;
  for (int k = 0; k < 16; ++k) items.push_back(word + PadNumber(firstNumber + k, 3));
  auto* boxes = dialog.Insert<CheckBoxes>(Rect{3, 2, 30, 10}, items);
  dialog.Insert<Label>(Rect{2, 1, 19, 2}, caption, boxes);
  OkAndCancel(dialog, 8, 11);
}

}  // namespace

// Fills the controls from record and, unless the dialog was cancelled, reads them back into the
// same bytes. The values are laid out in the order the controls were inserted, so a dialog's
// insertion order and field lengths must match the span passed in.
int TEditorApp::RunSetupDialog(Dialog& dialog, std::span<uint8_t> record) {
  dialog.SetData(record);
  const int command = ExecView(dialog);
  if (command != ui::cmCancel) {
    dialog.GetData(record);
    state_.Modified = true;
  }
  return command;
}

void TEditorApp::Paths() {
  struct Field {
    int length;
    int labelEnd;
    const char* caption;
  };
  // In record order. The lengths set the layout: 6 bytes for the prefix and 9 * 68 for the paths
  // make a block of 618 bytes.
  static constexpr Field kFields[] = {
      {5, 24, "5 Char Bulletin Prefix"},    {67, 23, "Path\\Name File list"},
      {67, 23, "Path\\Name Top ul/dl"},     {67, 23, "Path\\Name Top Calls"},
      {67, 23, "Path for Activity.xxx"},    {67, 23, "Path\\Name Who Yest "},
      {67, 24, "Path\\Name Top 15 Files"},  {67, 23, "Path\\Name of BarChart"},
      {67, 23, "Path\\Name for Birthdays"}, {67, 23, "Path for Makewild.dat"},
  };
  Dialog dialog({10, 3, 70, 18}, "Names and/or Paths for Bulletins");
  int row = 1;
  for (const Field& f : kFields) {
    // The prefix gets a line of 7 columns; the paths get 31 columns each, although they hold up to
    // 67 characters.
    const int right = f.length == 5 ? 32 : 56;
    auto* line = dialog.Insert<InputLine>(Rect{25, row, right, row + 1}, f.length);
    dialog.Insert<Label>(Rect{1, row, f.labelEnd, row + 1}, f.caption, line);
    ++row;
  }
  OkAndCancel(dialog, 38, 12);
  RunSetupDialog(dialog,
                 state_.image.span(image_offset::kPathsBlock, image_offset::kPathsBlockSize));
}

void TEditorApp::BaudData() {
  Dialog dialog({10, 4, 70, 18}, "Baud Search Data");
  Headings(dialog);
  // The names are inserted first because they lead the record, though they stand on the lower
  // rows.
  auto* bbsName = dialog.Insert<InputLine>(Rect{2, 11, 26, 12}, kSearchLength);
  dialog.Insert<Label>(Rect{2, 10, 26, 11}, "BBS Name", bbsName);
  auto* sysopName = dialog.Insert<InputLine>(Rect{2, 9, 26, 10}, kSearchLength);
  dialog.Insert<Label>(Rect{2, 8, 26, 9}, "Sysop Name", sysopName);
  InputLine* lastSearch = nullptr;
  for (int i = 0; i < 5; ++i)
    lastSearch = dialog.Insert<InputLine>(Rect{2, 2 + i, 26, 3 + i}, kSearchLength);
  dialog.Insert<Label>(Rect{30, 6, 54, 7}, "Will be added to above", lastSearch);
  // With these four the controls cover 2 * 23 + 5 * 23 + 4 * 8 = 193 bytes, the part of the table
  // that is edited.
  for (int i = 0; i < 4; ++i) dialog.Insert<InputLine>(Rect{32, 2 + i, 46, 3 + i}, kOutputLength);
  OkAndCancel(dialog, 33, 11);
  // BaudOutput[5], the table's last 8 bytes, is not shown and keeps its value.
  RunSetupDialog(dialog,
                 state_.image.span(image_offset::kBaudTable, image_offset::kBaudTableEdited));
}

void TEditorApp::ProtocolData() {
  Dialog dialog({10, 2, 70, 15}, "Protocol Search Data");
  Headings(dialog);
  // All seven searches go in before the first output, as in the record: 7 * 23 + 7 * 8 = 217
  // bytes.
  for (int i = 0; i < 7; ++i) dialog.Insert<InputLine>(Rect{2, 2 + i, 26, 3 + i}, kSearchLength);
  for (int i = 0; i < 7; ++i) dialog.Insert<InputLine>(Rect{32, 2 + i, 56, 3 + i}, kOutputLength);
  OkAndCancel(dialog, 18, 10);
  RunSetupDialog(dialog,
                 state_.image.span(image_offset::kProtocolTable, image_offset::kProtocolTableSize));
}

void TEditorApp::SearchData() {
  Dialog dialog({10, 0, 70, 22}, "Activity Search Data");
  Headings(dialog);
  for (int i = 0; i < 17; ++i) dialog.Insert<InputLine>(Rect{2, 2 + i, 26, 3 + i}, kSearchLength);
  // The outputs here have the full search length, unlike those of the other two tables, so the
  // record is 34 * 23 = 782 bytes.
  for (int i = 0; i < 17; ++i) dialog.Insert<InputLine>(Rect{32, 2 + i, 56, 3 + i}, kSearchLength);
  OkAndCancel(dialog, 38, 19);
  RunSetupDialog(dialog,
                 state_.image.span(image_offset::kActivityTable, image_offset::kActivityTableSize));
}

void TEditorApp::Flags() {
  Dialog dialog({10, 2, 55, 19}, "Flag Processing");
  auto* boxes = dialog.Insert<CheckBoxes>(
      Rect{3, 2, 40, 13},
      std::vector<std::string>{
          "File Lister", "Top 15 Files", "Top 10 Upload/Downloaders", "Top 10 callers/Messagers",
          "Scan Activity Log", " Combined Activity Log Bull", "Who Called Yesterday",
          "Use Direct Video", "Run Bar Chart", "Birthday Today", "Backup Activity Logs"});
  dialog.Insert<Label>(Rect{2, 1, 21, 2}, "Marked X for true", boxes);
  auto* days = dialog.Insert<InputLine>(Rect{32, 13, 37, 14}, 3);
  dialog.Insert<Label>(Rect{1, 13, 30, 14}, "Days to trim (0 for no trim)", days);
  OkAndCancel(dialog, 8, 14);

  // The record: FlagMask as a word, then DaysText as a text of capacity 3.
  std::array<uint8_t, 6> record{};
  // The flags and the days are separate members of state_, not a span of the image, so they pass
  // through a buffer and are copied back after an accepted dialog.
  PutU16(record.data(), state_.FlagMask);
  WriteText(record.data() + 2, 3, state_.DaysText);
  if (RunSetupDialog(dialog, record) == ui::cmCancel) return;
  state_.FlagMask = GetU16(record.data());
  state_.DaysText = ReadText(record.data() + 2, 3);
  // Days such as 0 or 300 fall outside the range and become "0"; 255 is the largest value kept.
  const int32_t daysToTrim = TextToInt(state_.DaysText);
  if (daysToTrim < 1 || daysToTrim > 255) state_.DaysText = "0";
}

void TEditorApp::ExcludeNames() {
  Dialog dialog({25, 2, 53, 18}, "Names to Exclude");
  dialog.Insert<Label>(Rect{1, 1, 26, 2}, "List of Names to Exclude", nullptr);
  for (int i = 0; i < 10; ++i) dialog.Insert<InputLine>(Rect{2, 2 + i, 26, 3 + i}, 25);
  OkAndCancel(dialog, 6, 13);
  // Ten names of 25 characters plus one byte each give the 260.
  RunSetupDialog(dialog, state_.image.span(config_offset::kExcludeNames, 260));
}

void TEditorApp::Nodes() {
  Dialog dialog({10, 2, 45, 16}, "Node Processing");
  SelectionDialog(dialog, "Node", 1, "Nodes to Process");
  std::array<uint8_t, 2> record{};
  PutU16(record.data(), state_.NodeMask);
  if (RunSetupDialog(dialog, record) != ui::cmCancel) state_.NodeMask = GetU16(record.data());
}

void TEditorApp::FileAreas(int group) {
  Dialog dialog({10, 2, 45, 16}, "File Area Selection");
  // Group 1 gives areas 1 to 16, and group 12 gives 16 * 11 + 1 = 177 to 192.
  SelectionDialog(dialog, "Area", 16 * (group - 1) + 1, "Files to Process");
  // A reference, so the assignment at the end reaches the state's own mask.
  uint16_t& mask = state_.AreaMask[size_t(group - 1)];
  std::array<uint8_t, 2> record{};
  PutU16(record.data(), mask);
  if (RunSetupDialog(dialog, record) != ui::cmCancel) mask = GetU16(record.data());
}

void TEditorApp::InitNode() {
  Dialog dialog({22, 8, 52, 14}, "");
  // The "~Y~es" button stands inside the dialog, under the input line.
  dialog.Insert<Button>(Rect{10, 3, 20, 5}, "~Y~es", ui::cmYes, true);
  auto* line = dialog.Insert<InputLine>(Rect{19, 1, 24, 2}, 4);
  dialog.Insert<Label>(Rect{1, 1, 18, 2}, "Node # to Reset ", line);
  line->SetText("1");
  if (ExecView(dialog) == ui::cmCancel) return;
  const std::string text = line->text();
  if (AskYesNo("Are you sure you want to Init Node " + text) != ui::cmYes) return;
  const int32_t node = TextToInt(text);
  // The range also protects the head: node 0 would put pos one record before the end of the head.
  if (node < 1 || node > 16) return;

  // The node's record becomes 220 zero bytes; missing records before it are
  // appended as zeros too. The file is never shortened.
  const std::vector<uint8_t> zeros(kNodeStatsSize, 0);
  // Node records follow the head without gaps, so node 3 starts at kConfigHeadSize + 440.
  const int64_t pos = int64_t(kConfigHeadSize) + int64_t(node - 1) * int64_t(kNodeStatsSize);
  File file = File::Open(state_.ConfigName, Access::kReadWrite);
  if (pos < file.Size()) {
    file.Seek(pos);
    file.Write(zeros.data(), zeros.size());
  } else {
    // Appends one record at a time until the file reaches past pos. With a file that ends right
    // after the head and node 3, three records are written, those of nodes 1, 2 and 3.
    while (file.Size() <= pos) {
      file.Seek(file.Size());
      file.Write(zeros.data(), zeros.size());
    }
  }
  file.Close();
}

}  // namespace vornix
