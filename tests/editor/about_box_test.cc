// The About box: centred, its lines, and Ok; it changes nothing.
#include "editor/about_box.h"

#include <gtest/gtest.h>

#include "config_fixture.h"

namespace vornix {
namespace {

using testing::ConfigBytes;
using testing::EditorRun;
using testing::TempDir;
namespace key = ui::key;

TEST(AboutBoxTest, CentredWithItsLinesAndOk) {
  TempDir dir;
  dir.Write("main.cfg", ConfigBytes(1034, 3697));
  EditorRun run(dir);
  run.events.Key(key::Alt(' ')).Key(key::kEnter).Check([&] {
    // (0, 0, 40, 11) centred on the 80 x 23 desktop: columns 20..59, rows 7..17.
    EXPECT_EQ(run.Row(7).substr(20, 40).find(" About "), 16u);
    EXPECT_EQ(run.Row(8).substr(21, 38).find("Vornix v4.1 Install"), 9u);
    EXPECT_EQ(run.Row(15).substr(35, 10), "    OK   \xDC");
  });
  run.events.Key(key::kEnter).Check([&] {
    EXPECT_EQ(run.Row(8).substr(20, 40), std::string(40, '\xB0'));
  });
  run.app->Run();
  EXPECT_FALSE(run.state.Modified);
}

}  // namespace
}  // namespace vornix
