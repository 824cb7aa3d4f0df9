// The three search-data dialogs: their records as the file holds them, the
// length limits, and the fifth baud output that no control shows.
#include "editor/search_dialogs.h"

#include <gtest/gtest.h>

#include "config_fixture.h"

namespace vornix {
namespace {

using testing::EditorRun;
using testing::HeadBytes;
using testing::RandomConfig;
using testing::TempDir;
using testing::TextAt;
namespace at = testing::at;
namespace key = ui::key;

// Checks the search dialogs from two sides. First, the bytes a dialog's record yields are compared
// with the matching stretch of a config file. Then scripted keys run through a whole editor, and
// the resulting head is compared with the bytes SetUp wrote. The run tests queue their events
// before Run handles them, so the order of the Key and Type calls is the script. Comparing the
// neighbouring stretches as well shows that an edit stays inside its own field.
std::string RecordOf(const FieldDialog& dialog) {
  const std::vector<uint8_t> bytes = dialog.record().Bytes();
  return std::string(bytes.begin(), bytes.end());
}

TEST(SearchDialogsTest, RecordsAreTheirStretchesOfTheFile) {
  const std::string file = RandomConfig(3697);
  SearchData search = SearchData::Decode(testing::Bytes(file.substr(2497)));
  // Baud: BBS name, sysop name, five searches, four outputs; the fifth
  // output (bytes 2690 .. 2697) is not in it.
  EXPECT_EQ(RecordOf(BaudDialog(search)), file.substr(2497, 193));
  // 217 bytes are seven searches of 23 and seven outputs of 8, a length byte leading each text.
  EXPECT_EQ(RecordOf(ProtocolDialog(search)), file.substr(2698, 217));
  // 34 texts of 23 bytes make 782, which ends exactly at 3697.
  EXPECT_EQ(RecordOf(ActivityDialog(search)), file.substr(2915, 782));
}

class SearchDialogsRunTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string file = RandomConfig(3697 + 220);
  void SetUp() override { dir.Write("main.cfg", file); }
};

TEST_F(SearchDialogsRunTest, BaudDataKeepsItsFifthOutputAndTheLengthLimits) {
  EditorRun run(dir);
  // Insertion order: BBS name, sysop name, five searches, four outputs.
  run.events.Key(key::F(9)).Type("My BBS").Key(key::kTab).Type("The Sysop").Key(key::kTab);
  run.events.Type("12345678901234567890123").Key(key::kTab);  // 23 characters
  // The Tab above moved on to the second search, so four more pass the rest and land on the first
  // output.
  for (int i = 0; i < 4; ++i) run.events.Key(key::kTab);
  run.events.Type("1234567890").Key(key::kEnter);  // BaudOutput[1]
  run.app->Run();
  const std::string head = HeadBytes(run.state.head);
  EXPECT_EQ(TextAt(head, at::kBaudBbsName, 22), "My BBS");
  EXPECT_EQ(TextAt(head, at::kBaudSysopName, 22), "The Sysop");
  EXPECT_EQ(TextAt(head, at::kBaudSearch, 22), "1234567890123456789012");
  EXPECT_EQ(TextAt(head, at::kBaudOutput, 7), "1234567");
  // The other four searches must keep even the bytes behind their texts.
  EXPECT_EQ(head.substr(at::kBaudSearch + 23, 23 * 4), file.substr(at::kBaudSearch + 23, 23 * 4));
  EXPECT_EQ(head.substr(2690, 8), file.substr(2690, 8));  // BaudOutput[5]
  EXPECT_EQ(head.substr(2698, 999), file.substr(2698, 999));
}

TEST_F(SearchDialogsRunTest, ProtocolAndActivityTables) {
  EditorRun run(dir);
  run.events.Key(key::F(8));
  for (int i = 0; i < 7; ++i) run.events.Key(key::kTab);
  run.events.Type("Zmodem!!").Key(key::kEnter);  // ProtocolOutput[1], 7 characters
  run.events.Key(key::F(7));
  // Sixteen Tabs from the first search reach the seventeenth, at 23 * 16 = 368 bytes into the
  // table; one more enters the outputs.
  for (int i = 0; i < 16; ++i) run.events.Key(key::kTab);
  run.events.Type("Last search").Key(key::kTab).Type("First output").Key(key::kEnter);
  run.app->Run();
  const std::string head = HeadBytes(run.state.head);
  EXPECT_EQ(TextAt(head, at::kProtocolOutput, 7), "Zmodem!");
  EXPECT_EQ(TextAt(head, at::kActivitySearch + 23 * 16, 22), "Last search");
  EXPECT_EQ(TextAt(head, at::kActivityOutput, 22), "First output");
  EXPECT_EQ(head.substr(at::kProtocolSearch, 161), file.substr(at::kProtocolSearch, 161));
  // The output table is 17 * 23 = 391 bytes; without the first entry, sixteen untouched ones
  // remain.
  EXPECT_EQ(head.substr(at::kActivityOutput + 23, 391 - 23),
            file.substr(at::kActivityOutput + 23, 391 - 23));
}

}  // namespace
}  // namespace vornix
