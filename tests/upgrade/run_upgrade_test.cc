// vornixupd's whole run in process with a failure injected at every file
// operation in turn: the old configuration is never lost, and the
// configuration's name holds either the old file or the whole new one.
#include "upgrade/run_upgrade.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "old_config_fixture.h"
#include "platform/io_error.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using testing::OldFile;
using testing::TempDir;

TEST(RunUpgradeTest, AFailureAtAnyStepLosesNothing) {
  const OldFile file(450, 3);
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  for (FileOp op : {FileOp::kOpen, FileOp::kCreate, FileOp::kRead, FileOp::kWrite, FileOp::kClose,
                    FileOp::kRename}) {
    // More operations of each kind than a run makes: the last runs finish.
    for (int nth = 1; nth <= 12; ++nth) {
      SCOPED_TRACE("operation " + std::to_string(int(op)) + ", failing the #" +
                   std::to_string(nth));
      TempDir dir;
      dir.Write("VORNIXNT.CFG", file.Bytes());
      ASSERT_EQ(chdir(dir.path().c_str()), 0);
      testing::TestEnv env;
      env.InjectFault(op, nth, dos_error::kDiskWrite);
      std::ostringstream out;
      int code = -1;
      try {
        code = RunUpgrade(env, {}, "vornixupd", out);
      } catch (const IoError& e) {
        EXPECT_EQ(e.code(), dos_error::kDiskWrite);
      }
      ASSERT_EQ(chdir(old), 0);
      const bool underItsName =
          dir.Exists("VORNIXNT.CFG") && dir.Read("VORNIXNT.CFG") == file.Bytes();
      const bool underBackup =
          dir.Exists("VORNIXNT.OLD") && dir.Read("VORNIXNT.OLD") == file.Bytes();
      EXPECT_TRUE(underItsName != underBackup) << "the old file is under exactly one name";
      if (dir.Exists("VORNIXNT.CFG") && !underItsName) {
        EXPECT_EQ(dir.Read("VORNIXNT.CFG"), file.Converted());
      }
      if (code == 0) {
        EXPECT_TRUE(underBackup);
        EXPECT_EQ(dir.Read("VORNIXNT.CFG"), file.Converted());
      }
    }
  }
}

}  // namespace
}  // namespace vornix
