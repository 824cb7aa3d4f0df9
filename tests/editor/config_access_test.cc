// Validating, loading and writing the configuration file's first 3697 bytes,
// and Init Node's reset of a node record.
#include "editor/config_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "config_fixture.h"
#include "platform/io_error.h"
#include "tests/support/host_limits.h"

namespace vornix {
namespace {

// The host's files.
HostEnv host;

using testing::ConfigBytes;
using testing::HeadBytes;
using testing::TempDir;

TEST(ConfigAccessTest, VersionTest) {
  TempDir dir;
  struct Case {
    uint16_t version;
    bool valid;
  };
  for (const Case& c : {Case{1034, true}, Case{1279, true}, Case{1033, false}, Case{1280, false},
                        Case{450, false}, Case{0, false}}) {
    SCOPED_TRACE(c.version);
    dir.Write("v.cfg", ConfigBytes(c.version, 3697));
    EXPECT_EQ(ConfigFileIsValid(host, dir / "v.cfg"), c.valid);
  }
  dir.Write("short.cfg", "\x0A");
  EXPECT_FALSE(ConfigFileIsValid(host, dir / "short.cfg"));
  dir.Write("two.cfg", std::string("\x0A\x04", 2));
  EXPECT_TRUE(ConfigFileIsValid(host, dir / "two.cfg"));
  EXPECT_FALSE(ConfigFileIsValid(host, dir / "missing.cfg"));
  dir.MakeDir("dir.cfg");
  EXPECT_FALSE(ConfigFileIsValid(host, dir / "dir.cfg"));
}

TEST(ConfigAccessTest, FileThatCannotBeOpenedForWritingIsInvalid) {
  TempDir dir;
  dir.Write("ro.cfg", ConfigBytes(1034, 3697));
  chmod((dir / "ro.cfg").c_str(), 0444);
  {
    testing::PermissionsHold hold;  // also when the tests run as root
    EXPECT_FALSE(ConfigFileIsValid(host, dir / "ro.cfg"));
  }
  chmod((dir / "ro.cfg").c_str(), 0644);
  EXPECT_TRUE(ConfigFileIsValid(host, dir / "ro.cfg"));
}

TEST(ConfigAccessTest, LoadKeepsEveryByteAndZerosWhatAShortFileLacks) {
  TempDir dir;
  std::string file = ConfigBytes(1034, 5000);
  for (size_t i = 2; i < file.size(); ++i) file[i] = char(i * 13 + 7);
  dir.Write("full.cfg", file);
  EXPECT_EQ(HeadBytes(LoadConfigHead(host, dir / "full.cfg")), file.substr(0, 3697));

  dir.Write("two.cfg", ConfigBytes(1034, 2));
  EXPECT_EQ(HeadBytes(LoadConfigHead(host, dir / "two.cfg")),
            std::string("\x0A\x04", 2) + std::string(3695, '\0'));

  dir.Write("mid.cfg", ConfigBytes(1034, 1000));
  const std::string mid = HeadBytes(LoadConfigHead(host, dir / "mid.cfg"));
  EXPECT_EQ(mid.substr(0, 1000), ConfigBytes(1034, 1000));
  EXPECT_EQ(mid.substr(1000), std::string(2697, '\0'));
}

TEST(ConfigAccessTest, SaveChangesExactlyTheFirst3697Bytes) {
  TempDir dir;
  std::string file = ConfigBytes(1034, 5000);
  for (size_t i = 3697; i < 5000; ++i) file[i] = char(i * 7);
  dir.Write("big.cfg", file);
  ConfigHead head = LoadConfigHead(host, dir / "big.cfg");
  head.Main.TopFiles = 0;                          // byte 3
  head.Search.ActivityOutput[16].Chars[21] = 'Z';  // byte 3696, the head's last
  SaveConfigHead(host, dir / "big.cfg", head);
  std::string expected = file;
  expected[3] = 0;
  expected[3696] = 'Z';
  EXPECT_EQ(dir.Read("big.cfg"), expected);

  dir.Write("two.cfg", ConfigBytes(1034, 2));
  SaveConfigHead(host, dir / "two.cfg", LoadConfigHead(host, dir / "two.cfg"));
  EXPECT_EQ(dir.Read("two.cfg"), std::string("\x0A\x04", 2) + std::string(3695, '\0'));
}

TEST(ConfigAccessTest, ResetNodeStatsOverwritesOrAppendsZeroRecords) {
  TempDir dir;
  std::string file = ConfigBytes(1034, 7217);  // records for nodes 1 .. 16
  for (size_t i = 3697; i < file.size(); ++i) file[i] = char(1 + i % 200);
  dir.Write("full.cfg", file);
  ResetNodeStats(host, dir / "full.cfg", 5);
  std::string expected = file;
  expected.replace(4577, 220, std::string(220, '\0'));
  EXPECT_EQ(dir.Read("full.cfg"), expected);

  dir.Write("head.cfg", ConfigBytes(1034, 3697));
  ResetNodeStats(host, dir / "head.cfg", 3);
  EXPECT_EQ(dir.Read("head.cfg"), ConfigBytes(1034, 3697) + std::string(660, '\0'));

  // Four records and 100 bytes of a fifth: node 6's record lands at its
  // place, the stray 100 bytes of node 5 stay and the rest of it reads as 0.
  const std::string cut = file.substr(0, 3697 + 4 * 220 + 100);
  dir.Write("cut.cfg", cut);
  ResetNodeStats(host, dir / "cut.cfg", 6);
  EXPECT_EQ(dir.Read("cut.cfg"), cut + std::string(120 + 220, '\0'));
}

}  // namespace
}  // namespace vornix
