// Flag Processing: the run flags as boxes and the days to trim as text.
#include "editor/flags_dialog.h"

#include <gtest/gtest.h>

#include "config_fixture.h"
#include "editor/editor_commands.h"

namespace vornix {
namespace {

using testing::EditorRun;
using testing::RandomConfig;
using testing::TempDir;
using ui::Event;
namespace key = ui::key;

TEST(FlagsDialogTest, RecordIsTheMaskWordThenTheDaysText) {
  uint16_t mask = 0x0501;
  Text<3> days;
  days.Set(" 12");
  FlagsDialog dialog(mask, days);
  const std::vector<uint8_t> record = dialog.record().Bytes();
  // The mask is stored low byte first, 0x0501 as 01 05. Then come the text's length byte, 3, and
  // its characters.
  EXPECT_EQ(std::string(record.begin(), record.end()), std::string("\x01\x05\x03 12", 6));
}

class FlagsDialogRunTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override { dir.Write("main.cfg", RandomConfig(3697 + 220)); }
};

TEST_F(FlagsDialogRunTest, DaysToTrimOutside1To255BecomeZero) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // 255 and 256 pin the upper limit. A valid number keeps its text as typed, so " 12" does not
  // lose its blank.
  for (const Case& c : {Case{"300", "0"}, Case{"-5", "0"}, Case{"abc", "0"}, Case{"", "0"},
                        Case{"7", "7"}, Case{" 12", " 12"}, Case{"255", "255"}, Case{"256", "0"}}) {
    SCOPED_TRACE(c.typed);
    EditorRun run(dir);
    // The dialog opens on the boxes; Tab moves to the days with their text selected, so typing
    // replaces it.
    run.events.Add(Event::Command(kCommandFlags)).Key(key::kTab);
    if (*c.typed) {
      run.events.Type(c.typed);
    } else {
      // Typing nothing would leave the loaded days in place, so the empty case has to delete them.
      run.events.Key(key::kBackspace);
    }
    run.events.Key(key::kEnter);
    run.app->Run();
    EXPECT_EQ(run.state.DaysText, c.kept);
  }
}

TEST_F(FlagsDialogRunTest, BoxesEditTheMaskAndCancelKeepsEverything) {
  EditorRun run(dir);
  EXPECT_EQ(run.state.DaysText, "  7");
  // A loaded 7 shows as two blanks and 7; the first box is FileLister, bit 0.
  const uint16_t before = run.state.FlagMask;
  run.events.Add(Event::Command(kCommandFlags)).Check([&] {
    EXPECT_EQ(run.Row(16).substr(43, 4), "  7 ");
    EXPECT_NE(run.Row(5).find(std::string(" [") + ((before & 1) ? "X" : " ") + "] File Lister"),
              std::string::npos);
    EXPECT_NE(run.Row(10).find("  Combined Activity Log Bull"), std::string::npos);
  });
  // Space flips the first box, two steps down lead to the third, and Space flips that one: bits 0
  // and 2, hence the 0b101 below.
  run.events.Key(' ').Key(key::kDown).Key(key::kDown).Key(' ').Key(key::kEnter);
  run.app->Run();
  EXPECT_EQ(run.state.FlagMask, before ^ 0b101);
  EXPECT_EQ(run.state.DaysText, "  7");
  // Cancelled: nothing changes, even what was typed.
  run.events.Add(Event::Command(kCommandFlags)).Key(' ').Key(key::kTab).Type("99").Key(key::kEsc);
  run.app->Run();
  // The mask still carries the two flips accepted before, but not the one made in the cancelled
  // dialog.
  EXPECT_EQ(run.state.FlagMask, before ^ 0b101);
  EXPECT_EQ(run.state.DaysText, "  7");
}

}  // namespace
}  // namespace vornix
