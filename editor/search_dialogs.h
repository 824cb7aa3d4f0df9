// The three search-data dialogs: Baud, Protocol and Activity Search Data. In
// each, search text k and its bulletin output k stand on one row.
#pragma once

#include "common/search_data.h"
#include "editor/editor_state.h"
#include "editor/field_dialog.h"

namespace vornix {

// Record: BaudBbsName, BaudSysopName, BaudSearch 1..5, BaudOutput 1..4 (the
// first 193 bytes of the search data); BaudOutput 5 is not shown.
class BaudDialog : public FieldDialog {
 public:
  explicit BaudDialog(SearchData& search);
};

// Record: ProtocolSearch 1..7, ProtocolOutput 1..7 (search-data bytes 201..417).
class ProtocolDialog : public FieldDialog {
 public:
  explicit ProtocolDialog(SearchData& search);
};

// Record: ActivitySearch 1..17, ActivityOutput 1..17 (bytes 418..1199).
class ActivityDialog : public FieldDialog {
 public:
  explicit ActivityDialog(SearchData& search);
};

void EditBaudData(ui::Application& app, EditorState& state);
void EditProtocolData(ui::Application& app, EditorState& state);
void EditActivityData(ui::Application& app, EditorState& state);

}  // namespace vornix
