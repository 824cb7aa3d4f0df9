// The rename step: both renames, and a failure at either loses nothing.
#include "upgrade/put_in_place.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "platform/io_error.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using testing::TempDir;

// Runs the step in dir, as the program runs it in the current directory.
class PutInPlaceTest : public ::testing::Test {
 protected:
  TempDir dir;
  // The directory the test program was in. TearDown goes back to it before dir is destroyed, since
  // the current directory is shared by the whole process.
  char old_[4096] = {};
  void SetUp() override {
    ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // Lower case here, but BBS in the name below: the step has to find the directory whatever its
    // case.
    dir.MakeDir("bbs");
    dir.Write("bbs/MAIN.CFG", "old");
    dir.Write("vornixnt.tmp", "new");
  }
  void TearDown() override { ASSERT_EQ(chdir(old_), 0); }
  const UpgradeNames names = NamesFor("BBS\\MAIN.CFG");
  testing::TestEnv env;
};

TEST_F(PutInPlaceTest, OldFileToTheBackupNameAndTheNewOneToItsName) {
  std::ostringstream out;
  PutNewConfigInPlace(env, names, out);
  EXPECT_EQ(out.str(), "Rename BBS\\MAIN.CFG to MAIN.OLD.\nRename Vornixnt.tmp to MAIN.CFG.\n");
  // Both files end up in the current directory, not in bbs where the old one was.
  EXPECT_EQ(dir.Read("MAIN.OLD"), "old");
  EXPECT_EQ(dir.Read("MAIN.CFG"), "new");
  EXPECT_FALSE(dir.Exists("bbs/MAIN.CFG"));
  EXPECT_FALSE(dir.Exists("vornixnt.tmp"));
}

TEST_F(PutInPlaceTest, AFailedRenameLeavesBothTextsUnderKnownNames) {
  std::ostringstream out;
  env.InjectFault(FileOp::kRename, 1, dos_error::kAccessDenied);
  EXPECT_THROW(PutNewConfigInPlace(env, names, out), IoError);
  EXPECT_EQ(dir.Read("bbs/MAIN.CFG"), "old");
  EXPECT_EQ(dir.Read("vornixnt.tmp"), "new");

  // The count starts anew with this call: the first rename now succeeds and the second fails, so
  // the old text is already under MAIN.OLD.
  env.InjectFault(FileOp::kRename, 2, dos_error::kAccessDenied);
  EXPECT_THROW(PutNewConfigInPlace(env, names, out), IoError);
  // Shows that the second rename was really reached and the fault used up.
  EXPECT_FALSE(env.FaultsPending());
  EXPECT_EQ(dir.Read("MAIN.OLD"), "old");
  EXPECT_EQ(dir.Read("vornixnt.tmp"), "new");
  EXPECT_FALSE(dir.Exists("MAIN.CFG"));
}

}  // namespace
}  // namespace vornix
