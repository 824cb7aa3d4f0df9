// The node and file-area selections: sixteen boxes, one mask word.
#include "editor/selection_dialog.h"

#include <gtest/gtest.h>

#include "config_fixture.h"
#include "editor/editor_commands.h"

namespace vornix {
namespace {

using testing::EditorRun;
using testing::RandomConfig;
using testing::TempDir;
using ui::Event;
namespace at = testing::at;
namespace key = ui::key;

// Checks that a selection dialog's record is its mask as two bytes, low byte first, and then
// follows such masks through a running editor. Boxes are toggled by key and accepted or cancelled,
// and the save turns an area mask into one byte per area. Screen checks are queued among the keys,
// so they see the dialog that is open at that point of the script.
TEST(SelectionDialogTest, RecordIsTheMaskWord) {
  uint16_t mask = 0x8001;
  SelectionDialog dialog("T", "Node", 1, "Nodes to Process", mask);
  const std::vector<uint8_t> record = dialog.record().Bytes();
  EXPECT_EQ(std::string(record.begin(), record.end()), std::string("\x01\x80", 2));
}

TEST(SelectionDialogTest, SelectionDialogsEditTheirMasks) {
  TempDir dir;
  dir.Write("main.cfg", RandomConfig(3697 + 220));
  EditorRun run(dir);
  // The array counts from 0, so group 2 is element 1. Clearing it replaces the random loaded mask,
  // which makes the blank boxes below predictable.
  run.state.AreaMask[1] = 0;
  // Group 2: box 1 is area 17, bit 0 of AreaMask[2].
  run.events.Add(Event::Command(kCommandFileAreas1 + 1)).Check([&] {
    EXPECT_NE(run.Row(3).find(" File Area Selection "), std::string::npos);
    // Two columns of eight: area 25 stands beside area 17.
    EXPECT_NE(run.Row(5).find("[ ] Area 17  [ ] Area 25"), std::string::npos);
  });
  run.events.Key(' ').Key(key::kEnter);
  // Group 7 shows areas 97 to 112: from 100 on without a blank.
  run.events.Add(Event::Command(kCommandFileAreas1 + 6)).Check([&] {
    EXPECT_NE(run.Row(8).find("] Area100  ["), std::string::npos);
    EXPECT_NE(run.Row(12).find("] Area112"), std::string::npos);
  });
  run.events.Key(key::kEsc);
  // Read before Run, so this is still the loaded mask.
  const uint16_t nodes = run.state.NodeMask;
  run.events.Key(key::F(6)).Key(' ').Key(key::kRight).Key(' ').Key(key::kEsc);
  run.app->Run();
  EXPECT_EQ(run.state.AreaMask[1], 1);
  EXPECT_EQ(run.state.NodeMask, nodes);  // cancelled

  run.events.Type("y").Key(key::kEnter);
  SaveSequence(*run.app, run.state);
  const std::string saved = dir.Read("main.cfg");
  // Area 17 is byte 16 of the table; areas 18 to 32 follow as 15 zeros.
  EXPECT_EQ(saved[at::kAreasToProcess + 16], 1);
  EXPECT_EQ(saved.substr(at::kAreasToProcess + 17, 15), std::string(15, '\0'));
}

}  // namespace
}  // namespace vornix
