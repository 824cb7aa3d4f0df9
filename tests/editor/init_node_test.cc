// Init Node on files: the record written in place or appended, nothing
// written otherwise, and nothing while another program holds the file.
#include "editor/init_node.h"

#include <gtest/gtest.h>

#include "config_fixture.h"
#include "editor/editor_commands.h"

namespace vornix {
namespace {

using testing::ConfigBytes;
using testing::EditorRun;
using testing::TempDir;
using ui::Event;
namespace key = ui::key;

class InitNodeTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string file;
  void Write(size_t size) {
    file = ConfigBytes(1034, size);
    // The values run from 1 to 200 and are never 0, so a record that was zeroed stands out from
    // one left alone.
    for (size_t i = 3697; i < size; ++i) file[i] = char(1 + i % 200);
    dir.Write("main.cfg", file);
  }
  // Init Node with text typed over the "1", then the answer to the question.
  void InitNode(const std::vector<int>& keys) {
    EditorRun run(dir);
    run.events.Add(Event::Command(kCommandInitNode)).Check([&] {
      // The check runs before the keys and shows that the dialog offers node 1 by default.
      EXPECT_EQ(run.Row(10).substr(22, 30).find("Node # to Reset   1"), 2u);
    });
    for (int k : keys) run.events.Key(k);
    run.app->Run();
    // The reset goes straight to the file, so it must not count as a change that still needs
    // saving.
    EXPECT_FALSE(run.state.Modified);
  }
};

TEST_F(InitNodeTest, OverwritesTheRecordInPlace) {
  // 7217 bytes are the head and all 16 node records: 3697 + 16 * 220.
  Write(7217);
  InitNode({'5', key::kEnter, 'y'});
  const std::string after = dir.Read("main.cfg");
  ASSERT_EQ(after.size(), 7217u);
  // Node n's record starts at 3697 + (n - 1) * 220, for node 5 at 4577, and the next begins at
  // 4797.
  EXPECT_EQ(after.substr(4577, 220), std::string(220, '\0'));
  EXPECT_EQ(after.substr(0, 4577), file.substr(0, 4577));
  EXPECT_EQ(after.substr(4797), file.substr(4797));
}

TEST_F(InitNodeTest, AppendsMissingRecordsAsZeros) {
  Write(3697);
  InitNode({'3', key::kEnter, key::Alt('Y')});
  const std::string after = dir.Read("main.cfg");
  // With no records in the file, resetting node 3 adds records 1 to 3: 3697 + 660 = 4357.
  ASSERT_EQ(after.size(), 4357u);
  EXPECT_EQ(after.substr(3697), std::string(660, '\0'));
  EXPECT_EQ(after.substr(0, 3697), file.substr(0, 3697));
}

TEST_F(InitNodeTest, LeadingBlankIsAllowed) {
  Write(7217);
  InitNode({' ', '3', key::kEnter, 'y'});
  const std::string after = dir.Read("main.cfg");
  EXPECT_EQ(after.substr(4137, 220), std::string(220, '\0'));
  EXPECT_EQ(after.substr(0, 4137), file.substr(0, 4137));
  EXPECT_EQ(after.substr(4357), file.substr(4357));
}

TEST_F(InitNodeTest, NothingIsWrittenOtherwise) {
  // Node 1 has a record that is not zero, so a reset by mistake would be seen.
  Write(3697 + 220);
  struct Case {
    const char* name;
    std::vector<int> keys;
  };
  // The second Enter takes the question's default answer, No. The y after a refused number would
  // confirm the reset if that number were let through.
  for (const Case& c :
       {Case{"Enter twice", {key::kEnter, key::kEnter}}, Case{"3a", {'3', 'a', key::kEnter, 'y'}},
        Case{"17", {'1', '7', key::kEnter, 'y'}}, Case{"0", {'0', key::kEnter, 'y'}},
        Case{"empty", {key::kBackspace, key::kEnter, 'y'}}, Case{"Esc", {key::kEsc}},
        Case{"no", {key::kEnter, 'n'}}}) {
    SCOPED_TRACE(c.name);
    InitNode(c.keys);
    EXPECT_EQ(dir.Read("main.cfg"), file);
  }
}

TEST_F(InitNodeTest, WhileAnotherProgramHoldsTheFileItSaysSoAndWritesNothing) {
  Write(7217);
  // The lock is held until Close() at the end. The editor still starts and loads under it; only
  // the write is refused.
  ConfigFile holder = ConfigFile::Open(dir / "main.cfg", Access::kRead, ConfigLock::kExclusive);
  EditorRun run(dir);
  run.events.Add(Event::Command(kCommandInitNode)).Key('5').Key(key::kEnter).Key('y');
  run.events.Check([&] {
    EXPECT_NE(run.Row(6).find(" Node Not Reset "), std::string::npos);
    EXPECT_NE(run.Row(7).find("The configuration file"), std::string::npos);
    EXPECT_TRUE(run.Shows("nothing was changed."));
    EXPECT_TRUE(run.Shows("Try Init Node again when it has finished."));
  });
  run.events.Key(key::kEnter).Check([&] {
    EXPECT_EQ(run.Row(6).substr(10, 60), std::string(60, '\xB0'));  // the box has gone
  });
  run.app->Run();
  // Shows that the checks on the message were reached.
  EXPECT_TRUE(run.events.Empty());
  EXPECT_EQ(dir.Read("main.cfg"), file);
  holder.Close();
}

}  // namespace
}  // namespace vornix
