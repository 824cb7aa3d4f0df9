// vornixupd's whole run in process with a failure injected at every file
// operation in turn: the old configuration is never lost, and the
// configuration's name holds either the old file or the whole new one.
#include "upgrade/run_upgrade.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <vector>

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
                    FileOp::kSync, FileOp::kRename}) {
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
      } else {
        // Nothing is left that the next run trips over: no backup that
        // refuses it, no temporary file.
        EXPECT_TRUE(underItsName);
        EXPECT_FALSE(dir.Exists("VORNIXNT.OLD"));
        EXPECT_FALSE(dir.Exists("vornixnt.tmp"));
      }
    }
  }
}

// The new file is on the disk, and its name in the directory, before the
// first rename gives the configuration's name away; the renames are synced
// after them.
TEST(RunUpgradeTest, TheNewFileIsSyncedBeforeTheRenames) {
  TempDir dir;
  dir.MakeDir("bbs");
  dir.Write("bbs/VORNIXNT.CFG", OldFile(450, 3).Bytes());
  testing::TestEnv env;
  env.RecordOperations();
  std::ostringstream out;
  ASSERT_EQ(RunUpgrade(env, {dir / "bbs/VORNIXNT.CFG"}, "vornixupd", out), 0);
  using Op = testing::TestEnv::Operation;
  const std::vector<Op>& ops = env.Recorded();
  auto at = [&](const Op& op) { return std::find(ops.begin(), ops.end(), op) - ops.begin(); };
  const auto lastWrite =
      std::find(ops.rbegin(), ops.rend(), Op{FileOp::kWrite, dir / "bbs/vornixnt.tmp"});
  ASSERT_NE(lastWrite, ops.rend());
  const long written = ops.rend() - lastWrite - 1;
  const long synced = at({FileOp::kSync, dir / "bbs/vornixnt.tmp"});
  const long closed =
      ops.rend() -
      std::find(ops.rbegin(), ops.rend(), Op{FileOp::kClose, dir / "bbs/vornixnt.tmp"}) - 1;
  const long dirSynced = at({FileOp::kWrite, dir / "bbs"});
  const long renamed = at({FileOp::kRename, dir / "bbs/VORNIXNT.OLD"});
  const long last = at({FileOp::kRename, dir / "bbs/VORNIXNT.CFG"});
  EXPECT_LT(written, synced);
  EXPECT_LT(synced, closed);
  EXPECT_LT(closed, dirSynced);
  EXPECT_LT(dirSynced, renamed);
  EXPECT_LT(renamed, last);
  EXPECT_LT(last, long(ops.size()));
}

// A stop between the sync and the renames (a failed sync of the directory,
// as a sync that never returns would stop it) leaves the old file whole
// under its name.
TEST(RunUpgradeTest, AFailedSyncStopsBeforeAnyRename) {
  for (const char* step : {"file", "directory"}) {
    SCOPED_TRACE(step);
    TempDir dir;
    const OldFile file(450, 2);
    dir.Write("V.CFG", file.Bytes());
    testing::TestEnv env;
    // The directory's sync is the write after the head's and the two nodes'.
    const bool ofFile = step[0] == 'f';
    if (ofFile) {
      env.InjectFault(FileOp::kSync, 1, dos_error::kDiskWrite);
    } else {
      env.InjectFault(FileOp::kWrite, 4, dos_error::kDiskWrite, dir.path());
    }
    std::ostringstream out;
    try {
      RunUpgrade(env, {dir / "V.CFG"}, "vornixupd", out);
      ADD_FAILURE() << "no failure";
    } catch (const IoError& e) {
      EXPECT_EQ(e.path(), ofFile ? dir / "vornixnt.tmp" : dir.path());
    }
    EXPECT_EQ(out.str().find("Rename"), std::string::npos);
    EXPECT_EQ(env.Operations(FileOp::kRename), 0);
    EXPECT_EQ(dir.Read("V.CFG"), file.Bytes());
    EXPECT_FALSE(dir.Exists("vornixnt.tmp"));
  }
}

}  // namespace
}  // namespace vornix
