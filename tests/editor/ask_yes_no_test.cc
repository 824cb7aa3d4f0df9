// The confirmation box: its size, the answers, and No as the default.
#include "editor/ask_yes_no.h"

#include <gtest/gtest.h>

#include "config_fixture.h"

namespace vornix {
namespace {

using testing::ConfigBytes;
using testing::EditorRun;
using testing::TempDir;
namespace key = ui::key;

// AskYesNo takes its input from the scripted events, so each answer must be queued before the call
// that consumes it.
TEST(AskYesNoTest, SizeAnswersAndTheDefaultNo) {
  TempDir dir;
  dir.Write("main.cfg", ConfigBytes(1034, 3697));
  EditorRun run(dir);
  const std::string question(30, 'q');
  // This check is queued too: it runs inside the first AskYesNo call, while the box is on the
  // screen and before Enter closes it.
  run.events.Check([&] {
    // A 30-character question: 34 columns, centred: 23..56.
    EXPECT_EQ(run.Row(9).substr(23, 1), "\xC9");
    EXPECT_EQ(run.Row(9).substr(56, 1), "\xBB");
    EXPECT_EQ(run.Row(11).substr(25, 30), question);
    EXPECT_NE(run.Row(9).find(" Answer . . . "), std::string::npos);
  });
  run.events.Key(key::kEnter);
  // No and Esc both return kCommandCancel, so callers need only test for kCommandYes.
  EXPECT_EQ(AskYesNo(*run.app, question), ui::kCommandCancel);
  run.events.Key(key::kEsc);
  EXPECT_EQ(AskYesNo(*run.app, question), ui::kCommandCancel);
  run.events.Key(key::Alt('Y'));
  EXPECT_EQ(AskYesNo(*run.app, question), ui::kCommandYes);
  // The focus starts on No; Shift+Tab moves it to Yes, which Enter then presses.
  run.events.Key(key::kShiftTab).Key(key::kEnter);
  EXPECT_EQ(AskYesNo(*run.app, question), ui::kCommandYes);
  run.events.Click({23 + 18, 12});  // the "No" button
  EXPECT_EQ(AskYesNo(*run.app, question), ui::kCommandCancel);
}

}  // namespace
}  // namespace vornix
