// The Paths dialog: its record is the prefix and the nine paths as the file
// holds them, and what is typed lands in those fields only.
#include "editor/paths_dialog.h"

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
namespace at = testing::at;
namespace key = ui::key;

TEST(PathsDialogTest, RecordIsTheFileBytesFrom1539To2156) {
  const std::string file = RandomConfig(3697);
  ConfigRecord main = ConfigRecord::Decode(testing::Bytes(file));
  PathsDialog dialog(main);
  const std::vector<uint8_t> record = dialog.record().Bytes();
  EXPECT_EQ(std::string(record.begin(), record.end()), file.substr(1539, 618));
  EXPECT_EQ(dialog.DataSize(), 618u);
}

TEST(PathsDialogTest, TypedTextLandsInItsFieldsOnly) {
  TempDir dir;
  const std::string file = RandomConfig(3697 + 220);
  dir.Write("main.cfg", file);
  EditorRun run(dir);
  run.events.Key(key::F(5)).Type("ABCDEFG").Key(key::kTab).Type("x:\\list.txt");
  for (int i = 0; i < 8; ++i) run.events.Key(key::kTab);
  run.events.Type("C:\\BBS").Key(key::kEnter);
  run.app->Run();
  EXPECT_TRUE(run.state.Modified);
  const std::string head = HeadBytes(run.state.head);
  EXPECT_EQ(TextAt(head, at::kBulletinPrefix, 5), "ABCDE");
  EXPECT_EQ(TextAt(head, at::kFileListPath, 67), "x:\\list.txt");
  EXPECT_EQ(TextAt(head, at::kBbsDir, 67), "C:\\BBS");
  // Untouched fields and the bytes behind the texts stay as loaded.
  EXPECT_EQ(head.substr(at::kTopUpDnPath, 68 * 7), file.substr(at::kTopUpDnPath, 68 * 7));
  EXPECT_EQ(head.substr(at::kFileListPath + 12, 56), file.substr(at::kFileListPath + 12, 56));
  EXPECT_EQ(head.substr(at::kBbsDir + 7), file.substr(at::kBbsDir + 7, 3697 - at::kBbsDir - 7));
  EXPECT_EQ(head.substr(0, at::kBulletinPrefix), file.substr(0, at::kBulletinPrefix));
}

}  // namespace
}  // namespace vornix
