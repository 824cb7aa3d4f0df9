/*
 * Lays out three dialogs over the one SearchData record, each with search texts on the left and
 * bulletin outputs on the right. The constructors bind input lines to the fields, inserting
 * searches before outputs, and the Edit functions pass the finished dialog to RunSetupDialog,
 * which marks the state modified unless it was cancelled.
 */
#include "editor/search_dialogs.h"

#include "editor/setup_dialog.h"
#include "editor/ui/label.h"

namespace vornix {

namespace {

constexpr int kSearchColumn = 2;
constexpr int kOutputColumn = 32;
constexpr int kFirstRow = 2;
constexpr int kSearchLineWidth = 24;

// Columns 2 and 32 repeat kSearchColumn and kOutputColumn; moving a column means moving its
// heading here too.
void Headings(FieldDialog& dialog) {
  dialog.Heading({{2, 1}, {20, 1}}, "Data to Search For");
  dialog.Heading({{32, 1}, {20, 1}}, "Output to Bulletin");
}

}  // namespace

BaudDialog::BaudDialog(SearchData& search) : FieldDialog({{10, 4}, {60, 14}}, "Baud Search Data") {
  Headings(*this);
  // The two names come first in the record but stand below the searches.
  auto* bbsName = Input({{2, 11}, {24, 1}}, search.BaudBbsName);
  Insert<ui::Label>(ui::Rect{{2, 10}, {24, 1}}, "BBS Name", bbsName);
  auto* sysopName = Input({{2, 9}, {24, 1}}, search.BaudSysopName);
  Insert<ui::Label>(ui::Rect{{2, 8}, {24, 1}}, "Sysop Name", sysopName);
  ui::InputLine* lastSearch = nullptr;
  // Five searches fill rows 2 to 6, and lastSearch ends up as the one on row 6, the control the
  // caption there belongs to.
  for (int i = 0; i < kBaudEntries; ++i) {
    lastSearch = Input({{kSearchColumn, kFirstRow + i}, {kSearchLineWidth, 1}},
                       search.BaudSearch[size_t(i)]);
  }
  // In the fifth row the caption takes the place of a fifth output.
  Insert<ui::Label>(ui::Rect{{30, 6}, {24, 1}}, "Will be added to above", lastSearch);
  // Four outputs on rows 2 to 5 leave row 6 free for the caption.
  for (int i = 0; i < kBaudEntries - 1; ++i)
    Input({{kOutputColumn, kFirstRow + i}, {14, 1}}, search.BaudOutput[size_t(i)]);
  OkAndCancel({33, 11});
}

ProtocolDialog::ProtocolDialog(SearchData& search)
    : FieldDialog({{10, 2}, {60, 13}}, "Protocol Search Data") {
  Headings(*this);
  for (int i = 0; i < kProtocolEntries; ++i) {
    Input({{kSearchColumn, kFirstRow + i}, {kSearchLineWidth, 1}},
          search.ProtocolSearch[size_t(i)]);
  }
  for (int i = 0; i < kProtocolEntries; ++i)
    Input({{kOutputColumn, kFirstRow + i}, {24, 1}}, search.ProtocolOutput[size_t(i)]);
  OkAndCancel({18, 10});
}

ActivityDialog::ActivityDialog(SearchData& search)
    : FieldDialog({{10, 0}, {60, 22}}, "Activity Search Data") {
  Headings(*this);
  // Seventeen entries reach from row 2 to row 18, so the buttons stand on row 19 and the dialog
  // takes 22 rows from the top of the screen.
  for (int i = 0; i < kActivityEntries; ++i) {
    Input({{kSearchColumn, kFirstRow + i}, {kSearchLineWidth, 1}},
          search.ActivitySearch[size_t(i)]);
  }
  for (int i = 0; i < kActivityEntries; ++i)
    Input({{kOutputColumn, kFirstRow + i}, {24, 1}}, search.ActivityOutput[size_t(i)]);
  OkAndCancel({38, 19});
}

void EditBaudData(ui::Application& app, EditorState& state) {
  BaudDialog dialog(state.head.Search);
  RunSetupDialog(app, dialog, state);
}

void EditProtocolData(ui::Application& app, EditorState& state) {
  ProtocolDialog dialog(state.head.Search);
  RunSetupDialog(app, dialog, state);
}

void EditActivityData(ui::Application& app, EditorState& state) {
  ActivityDialog dialog(state.head.Search);
  RunSetupDialog(app, dialog, state);
}

}  // namespace vornix
