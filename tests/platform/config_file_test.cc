// The configuration handle: where it reads and writes each part, the lock that
// keeps a second program out, and the refusal it gives.
#include "platform/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "common/exit_codes.h"
#include "platform/io_error.h"
#include "platform/program_error.h"
#include "tests/support/host_limits.h"
#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

using testing::TempDir;

// A file of n bytes, byte i holding i % 251 (so offsets can be told apart).
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char(i % 251);
  return s;
}

TEST(ConfigFileTest, ReadsAndWritesEachPartAtItsOffset) {
  TempDir dir;
  dir.Write("V.CFG", Pattern(3697 + 2 * 220));
  ConfigFile config = ConfigFile::Open(dir / "V.CFG", Access::kReadWrite, ConfigLock::kNone);
  EXPECT_EQ(config.ReadVersion(), uint16_t(0 | 1 << 8));
  // Node 2's record starts at byte 3477 + 440 = 3917: its first stamp holds the
  // pattern bytes there.
  const NodeStats node2 = config.ReadNode(2);
  EXPECT_EQ(uint32_t(node2.SinceStamp), uint32_t(3917 % 251) | uint32_t(3918 % 251) << 8 |
                                            uint32_t(3919 % 251) << 16 |
                                            uint32_t(3920 % 251) << 24);
  EXPECT_TRUE(config.HoldsNode(2));
  EXPECT_FALSE(config.HoldsNode(3));
  // A node past the end reads as zero.
  EXPECT_EQ(config.ReadNode(3), NodeStats{});

  NodeStats record;
  record.LastStamp = 0x01020304;
  config.WriteNode(1, record);
  const ConfigHead head = config.ReadHead();
  config.WriteHead(head);
  config.Close();
  std::string want = Pattern(3697 + 2 * 220);
  want.replace(3697, 220, std::string(220, '\0'));
  want.replace(3697 + 4, 4, "\x04\x03\x02\x01");
  EXPECT_EQ(dir.Read("V.CFG"), want);
}

TEST(ConfigFileTest, ShortFilesReadAsTheRulesSay) {
  TempDir dir;
  dir.Write("SHORT.CFG", Pattern(3000));
  ConfigFile config = ConfigFile::Open(dir / "SHORT.CFG", Access::kRead, ConfigLock::kNone);
  EXPECT_NO_THROW(config.ReadMainRecord());
  try {
    config.ReadSearchData();
    ADD_FAILURE() << "a search-data block cut short must not read";
  } catch (const IoError& error) {
    EXPECT_EQ(error.code(), 100);
  }
  // The editor's load keeps what is there and zeros the rest.
  const ConfigHead head = config.ReadHead();
  EXPECT_EQ(head.Search.ActivityOutput[16].size(), 0u);
  EXPECT_FALSE(config.HoldsNode(1));
}

// Node n's record lies at 3477 + 220 * n whatever the file's length: the
// cleared record lands there, a gap before it reads as zeros, and every other
// byte stays.
TEST(ConfigFileTest, ClearNodeWritesTheRecordAtItsPlace) {
  struct Case {
    const char* name;
    size_t size;  // of the file before
    int node;
  };
  const Case cases[] = {
      {"a record in the middle of a full file", 3697 + 16 * 220, 5},
      {"no node records yet", 3697, 3},
      {"four records and part of a fifth, node 6", 3697 + 4 * 220 + 100, 6},
      {"four records and part of a fifth, node 5", 3697 + 4 * 220 + 100, 5},
      {"part of node 1's record, node 2", 3697 + 100, 2},
      {"a head cut short", 3000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("V.CFG", Pattern(c.size));
    ConfigFile config = ConfigFile::Open(dir / "V.CFG", Access::kReadWrite, ConfigLock::kNone);
    config.ClearNode(c.node);
    config.Close();
    const size_t at = 3477 + 220 * size_t(c.node);
    std::string expected = Pattern(std::max(c.size, at + 220));
    std::fill(expected.begin() + long(std::min(c.size, at)), expected.end(), '\0');
    std::copy_n(Pattern(c.size).begin() + long(std::min(c.size, at + 220)),
                c.size - std::min(c.size, at + 220), expected.begin() + long(at + 220));
    EXPECT_EQ(dir.Read("V.CFG"), expected);
  }
}

// A full disk while the record and the gap before it are written: the file
// is left exactly as it was, not cut inside a record.
TEST(ConfigFileTest, ClearNodeOnAFullDiskLeavesTheFileAsItWas) {
  struct Case {
    size_t size;
    int node;
    int64_t room;  // bytes the disk takes past the file's end
  };
  const Case cases[] = {{3697 + 4 * 220 + 100, 6, 50}, {3697, 3, 300}, {3697 + 100, 1, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, node " + std::to_string(c.node));
    TempDir dir;
    dir.Write("V.CFG", Pattern(c.size));
    ConfigFile config = ConfigFile::Open(dir / "V.CFG", Access::kReadWrite, ConfigLock::kNone);
    try {
      testing::FileSizeLimit full(int64_t(c.size) + c.room);
      config.ClearNode(c.node);
      ADD_FAILURE() << "the write went through";
    } catch (const IoError& error) {
      EXPECT_EQ(error.code(), dos_error::kDiskWrite);
    }
    config.Close();
    EXPECT_EQ(dir.Read("V.CFG"), Pattern(c.size));
  }
}

TEST(ConfigFileTest, AReadOnlyFileOpensAndRefusesOnlyTheWrite) {
  TempDir dir;
  dir.Write("V.CFG", Pattern(3697 + 220));
  chmod((dir / "V.CFG").c_str(), 0444);
  testing::PermissionsHold hold;  // also when the tests run as root
  ConfigFile config = ConfigFile::Open(dir / "V.CFG", Access::kReadWrite, ConfigLock::kNone);
  EXPECT_NO_THROW(config.ReadNode(1));
  for (const char* step : {"EnsureWritable", "WriteNode"}) {
    SCOPED_TRACE(step);
    try {
      if (step[0] == 'E') {
        config.EnsureWritable();
      } else {
        config.WriteNode(1, NodeStats{});
      }
      ADD_FAILURE() << "write on a read-only configuration";
    } catch (const IoError& error) {
      EXPECT_EQ(error.code(), 5);
      EXPECT_EQ(error.path(), dir / "V.CFG");
      // As the refused open for writing said it.
      EXPECT_EQ(FormatIoError(error), "Runtime error 5: file access denied: " + (dir / "V.CFG") +
                                          "\n  reason: permission denied");
    }
  }
  EXPECT_EQ(dir.Read("V.CFG"), Pattern(3697 + 220));
}

TEST(ConfigFileTest, ASecondLockedOpenIsRefusedNamingFileAndHolder) {
  TempDir dir;
  dir.Write("V.CFG", Pattern(3697));
  const std::string path = dir / "V.CFG";
  // The holder is another process, as with two cron runs.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    ConfigFile held = ConfigFile::Open(path, Access::kReadWrite, ConfigLock::kExclusive);
    char c = 'x';
    (void)!write(ready[1], &c, 1);
    pause();
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  try {
    ConfigFile::Open(path, Access::kRead, ConfigLock::kExclusive);
    ADD_FAILURE() << "second lock granted";
  } catch (const ProgramError& error) {
    EXPECT_EQ(error.exitCode(), kExitBusy);
    const std::string what = error.what();
    EXPECT_NE(what.find(path), std::string::npos) << what;
    EXPECT_NE(what.find("process " + std::to_string(child)), std::string::npos) << what;
  }
  // An unlocked open (a reader) is never refused.
  EXPECT_NO_THROW(ConfigFile::Open(path, Access::kRead, ConfigLock::kNone));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  // A killed holder leaves no lock behind.
  EXPECT_NO_THROW(ConfigFile::Open(path, Access::kReadWrite, ConfigLock::kExclusive));
  close(ready[0]);
  close(ready[1]);
}

// vornixupd puts a new file under the configuration's name when it ends and
// then lets go of its lock on the old file. A run that opened the name just
// before and gets the lock on the old file afterwards must end up holding the
// file the name stands for now.
TEST(ConfigFileTest, ALockedOpenFollowsTheNameToTheFileThatTookItsPlace) {
  TempDir dir;
  const std::string path = dir / "V.CFG";
  std::string old = Pattern(3697), fresh = Pattern(3697 + 220);
  old[0] = 'O';
  fresh[0] = 'N';
  dir.Write("V.CFG", old);
  dir.Write("NEW.CFG", fresh);
  // The new file takes the name right after the first open.
  struct Replacing : HostEnv {
    std::string from, to;
    int opens = 0;
    File Open(std::string_view dosName, Access access) override {
      File file = HostEnv::Open(dosName, access);
      if (++opens == 1) {
        EXPECT_EQ(rename(from.c_str(), to.c_str()), 0);
      }
      return file;
    }
  } env;
  env.from = dir / "NEW.CFG";
  env.to = path;
  ConfigFile config = ConfigFile::Open(env, path, Access::kReadWrite, ConfigLock::kExclusive);
  EXPECT_EQ(env.opens, 2);
  EXPECT_EQ(config.Size(), int64_t(fresh.size()));
  EXPECT_EQ(config.ReadHead().Main.Encode()[0], uint8_t('N'));
  // The lock is on the file under the name.
  EXPECT_THROW(ConfigFile::Open(path, Access::kRead, ConfigLock::kExclusive), ProgramError);
}

}  // namespace
}  // namespace vornix
