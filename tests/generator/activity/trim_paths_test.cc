// Where a trim and its recovery find the log's files: beside the real log a
// symbolic link leads to, each name in any letter case, found once.
#include "generator/activity/trim/trim_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/io_error.h"
#include "tests/support/temp_dir.h"

namespace vornix::activity {
namespace {

using testing::TempDir;

TEST(TrimPathsTest, EntryInDirectoryFindsTheNameInAnyLetterCase) {
  HostEnv env;
  TempDir dir;
  dir.Write("ActivVRX.001", "");
  EXPECT_EQ(EntryInDirectory(env, dir.path(), "ACTIVVRX.001"), dir / "ActivVRX.001");
  EXPECT_EQ(EntryInDirectory(env, dir.path(), "activvrx.001"), dir / "ActivVRX.001");
  // None there: the name as written.
  EXPECT_EQ(EntryInDirectory(env, dir.path(), "ACTIVVRN.001"), dir / "ACTIVVRN.001");
}

// A linked log: the names of the trim are beside the file it leads to, in
// the spelling found there; the log's own name stays the link's.
TEST(TrimPathsTest, TheFilesAreBesideTheRealLog) {
  HostEnv env;
  TempDir dir;
  dir.MakeDir("bbs");
  dir.MakeDir("real");
  dir.Write("real/Activity.001", "calls");
  dir.Write("real/activvrj.001", "");
  ASSERT_EQ(symlink((dir / "real/Activity.001").c_str(), (dir / "bbs/ACTIVITY.001").c_str()), 0);
  const TrimPaths paths = FindTrimPaths(env, TrimFilesFor(dir / "bbs/ACTIVITY.001"), true);
  EXPECT_EQ(paths.named, dir / "bbs/ACTIVITY.001");
  EXPECT_TRUE(paths.exists);
  EXPECT_FALSE(paths.dangling);
  EXPECT_EQ(paths.log, dir / "real/Activity.001");
  EXPECT_EQ(paths.dir, dir / "real");
  EXPECT_EQ(paths.backup, dir / "real/ACTIVVRX.001");
  EXPECT_EQ(paths.newText, dir / "real/ACTIVVRN.001");
  EXPECT_EQ(paths.oldLog, dir / "real/ACTIVVRO.001");
  EXPECT_EQ(paths.note, dir / "real/activvrj.001");
}

// No log: the recovery looks beside the name; the trim stops with "file not
// found" naming it; a link that leads nowhere tells no place at all.
TEST(TrimPathsTest, AMissingLogAndALinkThatLeadsNowhere) {
  HostEnv env;
  TempDir dir;
  const TrimPaths missing = FindTrimPaths(env, TrimFilesFor(dir / "ACTIVITY.001"), false);
  EXPECT_FALSE(missing.exists);
  EXPECT_FALSE(missing.dangling);
  EXPECT_EQ(missing.log, dir / "ACTIVITY.001");
  EXPECT_EQ(missing.note, dir / "ACTIVVRJ.001");
  try {
    FindTrimPaths(env, TrimFilesFor(dir / "ACTIVITY.001"), true);
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), dos_error::kFileNotFound);
  }
  ASSERT_EQ(symlink((dir / "gone").c_str(), (dir / "ACTIVITY.001").c_str()), 0);
  const TrimPaths dangling = FindTrimPaths(env, TrimFilesFor(dir / "ACTIVITY.001"), false);
  EXPECT_TRUE(dangling.dangling);
  EXPECT_TRUE(dangling.note.empty());
}

}  // namespace
}  // namespace vornix::activity
