// Names to Exclude: the ten names as the file holds them; upper case only
// after a save.
#include "editor/exclude_names_dialog.h"

#include <gtest/gtest.h>

#include "config_fixture.h"
#include "editor/editor_commands.h"

namespace vornix {
namespace {

using testing::EditorRun;
using testing::HeadBytes;
using testing::RandomConfig;
using testing::TempDir;
using testing::TextAt;
using ui::Event;
namespace at = testing::at;
namespace key = ui::key;

TEST(ExcludeNamesDialogTest, RecordIsTheFileBytesFrom25To284) {
  const std::string file = RandomConfig(3697);
  ConfigRecord main = ConfigRecord::Decode(testing::Bytes(file));
  ExcludeNamesDialog dialog(main);
  const std::vector<uint8_t> record = dialog.record().Bytes();
  // Ten names of 26 bytes, a length byte and 25 characters each, make the 260 bytes. Random
  // contents also show that bytes behind a name's end are passed on unchanged.
  EXPECT_EQ(std::string(record.begin(), record.end()), file.substr(25, 260));
}

TEST(ExcludeNamesDialogTest, NamesAreUpperCasedOnlyBySaving) {
  TempDir dir;
  dir.Write("main.cfg", RandomConfig(3697 + 220));
  EditorRun run(dir);
  run.events.Add(Event::Command(kCommandExcludeNames)).Type("john doe").Key(key::kEnter);
  run.app->Run();
  // Closing the dialog with Enter stores the name as typed.
  EXPECT_EQ(TextAt(HeadBytes(run.state.head), at::kExcludeNames, 25), "john doe");
  // The y agrees to the save, and Enter declines the directory check that follows.
  run.events.Type("y").Key(key::kEnter);
  SaveSequence(*run.app, run.state);
  EXPECT_EQ(TextAt(dir.Read("main.cfg"), at::kExcludeNames, 25), "JOHN DOE");
  // The reopened dialog shows capitals, so the save changed the values in memory as well as the
  // file.
  run.events.Add(Event::Command(kCommandExcludeNames)).Check([&] {
    EXPECT_NE(run.Row(5).find("JOHN DOE"), std::string::npos);
  });
  run.events.Key(key::kEsc);
  run.app->Run();
}

}  // namespace
}  // namespace vornix
