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

// Runs the step with the old file in dir/bbs, from dir.
class PutInPlaceTest : public ::testing::Test {
 protected:
  TempDir dir;
  char old_[4096] = {};
  void SetUp() override {
    ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    dir.MakeDir("bbs");
    dir.Write("bbs/MAIN.CFG", "old");
    dir.Write("bbs/vornixnt.tmp", "new");
  }
  void TearDown() override { ASSERT_EQ(chdir(old_), 0); }
  const UpgradeNames names = NamesFor("BBS\\MAIN.CFG", "MAIN.CFG");
  testing::TestEnv env;
};

TEST_F(PutInPlaceTest, OldFileToTheBackupNameAndTheNewOneToItsNameBesideIt) {
  std::ostringstream out;
  PutNewConfigInPlace(env, names, out);
  EXPECT_EQ(out.str(), "Rename BBS\\MAIN.CFG to MAIN.OLD.\nRename Vornixnt.tmp to MAIN.CFG.\n");
  EXPECT_EQ(dir.Read("bbs/MAIN.OLD"), "old");
  EXPECT_EQ(dir.Read("bbs/MAIN.CFG"), "new");
  EXPECT_FALSE(dir.Exists("bbs/vornixnt.tmp"));
  EXPECT_FALSE(dir.Exists("MAIN.CFG"));
  EXPECT_FALSE(dir.Exists("MAIN.OLD"));
}

// Either rename failing (a file system that will not rename, error 17, or a
// name taken meanwhile) leaves the old file under its name, no backup that
// would refuse the next run and no temporary file; the report says so and
// what to do.
TEST_F(PutInPlaceTest, AFailedRenameLeavesTheOldFileUnderItsNameAndNothingElse) {
  const std::string notRenamed =
      "this file system will not rename files in BBS\\ (a union or network mount can refuse): "
      "copy MAIN.CFG to a directory on a local disk, run vornixupd there and copy MAIN.CFG and "
      "MAIN.OLD back";
  const std::string mended = "run vornixupd again once the cause is mended";
  struct Case {
    int nth;  // the rename that fails
    int code;
    std::string remedy;
  };
  const Case cases[] = {
      {1, dos_error::kNotSameDevice, notRenamed},
      {2, dos_error::kNotSameDevice, notRenamed},
      {1, dos_error::kAccessDenied, mended},
      {2, dos_error::kAccessDenied, mended},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rename " + std::to_string(c.nth) + ", error " + std::to_string(c.code));
    dir.Write("bbs/vornixnt.tmp", "new");
    env.InjectFault(FileOp::kRename, c.nth, c.code);
    std::ostringstream out;
    try {
      PutNewConfigInPlace(env, names, out);
      ADD_FAILURE() << "no failure";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(e.hint(), "nothing was changed, BBS\\MAIN.CFG is the old file; " + c.remedy);
    }
    EXPECT_FALSE(env.FaultsPending());
    EXPECT_EQ(dir.Read("bbs/MAIN.CFG"), "old");
    EXPECT_FALSE(dir.Exists("bbs/MAIN.OLD"));
    EXPECT_FALSE(dir.Exists("bbs/vornixnt.tmp"));
  }
}

// When the old file cannot be put back either, the report names where the
// old and the new file are, and both are kept.
TEST_F(PutInPlaceTest, WhenTheOldFileCannotBePutBackTheReportSaysWhereBothAre) {
  env.InjectFault(FileOp::kRename, 2, dos_error::kNotSameDevice);
  // Counted up to the fault that strikes before it: the third rename.
  env.InjectFault(FileOp::kRename, 2, dos_error::kAccessDenied);
  std::ostringstream out;
  try {
    PutNewConfigInPlace(env, names, out);
    ADD_FAILURE() << "no failure";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), dos_error::kNotSameDevice);
    EXPECT_EQ(e.hint(),
              "the old file is now BBS\\MAIN.OLD and the new one BBS\\vornixnt.tmp: rename "
              "BBS\\vornixnt.tmp to BBS\\MAIN.CFG to finish the upgrade, or BBS\\MAIN.OLD back "
              "to BBS\\MAIN.CFG");
  }
  EXPECT_EQ(dir.Read("bbs/MAIN.OLD"), "old");
  EXPECT_EQ(dir.Read("bbs/vornixnt.tmp"), "new");
}

}  // namespace
}  // namespace vornix
