// Every setup dialog: accepted it sets Modified (even unchanged), cancelled
// it leaves everything as it was.
#include "editor/setup_dialog.h"

#include <gtest/gtest.h>

#include "config_fixture.h"
#include "editor/editor_commands.h"

namespace vornix {
namespace {

using testing::EditorRun;
using testing::HeadBytes;
using testing::RandomConfig;
using testing::TempDir;
using ui::Event;
namespace key = ui::key;

// Opens a series of setup dialogs by command, each in a fresh editor, first leaving with Esc and
// then with Enter. The cancel has to come first, because the accept sets Modified in the same
// editor and the check for false would no longer hold. The test never saves, so every round loads
// the same file.
TEST(SetupDialogTest, AcceptingSetsModifiedAndCancellingDoesNot) {
  TempDir dir;
  const std::string file = RandomConfig(3697 + 220);
  dir.Write("main.cfg", file);
  const int commands[] = {kCommandPaths,      kCommandBaudData,   kCommandProtocolData,
                          kCommandSearchData, kCommandFlags,      kCommandExcludeNames,
                          kCommandNodes,      kCommandFileAreas1, kCommandFileAreas12};
  for (int command : commands) {
    SCOPED_TRACE(command);
    EditorRun run(dir);
    // A copy of the loaded state, since the dialogs work on run.state itself.
    const EditorState loaded = run.state;
    run.events.Add(Event::Command(command)).Key(key::kEsc);
    run.app->Run();
    EXPECT_FALSE(run.state.Modified);
    run.events.Add(Event::Command(command)).Key(key::kEnter);
    run.app->Run();
    EXPECT_TRUE(run.state.Modified);
    // Nothing changed but the flag.
    EXPECT_EQ(HeadBytes(run.state.head), file.substr(0, 3697));
    // The masks and the days text are compared separately from the head bytes, so a change in them
    // shows even while the head is still the same.
    EXPECT_EQ(run.state.FlagMask, loaded.FlagMask);
    EXPECT_EQ(run.state.DaysText, loaded.DaysText);
    EXPECT_EQ(run.state.NodeMask, loaded.NodeMask);
    EXPECT_EQ(run.state.AreaMask, loaded.AreaMask);
  }
}

}  // namespace
}  // namespace vornix
