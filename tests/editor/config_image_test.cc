// Validating, loading and writing the configuration file's first 3697 bytes.
#include "editor/config_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "config_fixture.h"
#include "platform/io_error.h"
#include "tests/support/host_limits.h"

namespace vornix {
namespace {

using testing::ConfigBytes;
using testing::TempDir;

// The accepted versions are 1034 to 1279, which is 0x040A to 0x04FF: high byte 4 with a low byte
// of at least 10. Both edges are tested with their outer neighbours, 1033 and 1280 (0x0500).
TEST(ConfigImageTest, VersionTest) {
  TempDir dir;
  struct Case {
    uint16_t version;
    bool valid;
  };
  for (const Case& c : {Case{1034, true}, Case{1279, true}, Case{1033, false}, Case{1280, false},
                        Case{450, false}, Case{0, false}}) {
    SCOPED_TRACE(c.version);
    dir.Write("v.cfg", ConfigBytes(c.version, 3697));
    EXPECT_EQ(ConfigFileIsValid(dir / "v.cfg"), c.valid);
  }
  // One byte is only half of the version word, so there is no version to judge.
  dir.Write("short.cfg", "\x0A");
  EXPECT_FALSE(ConfigFileIsValid(dir / "short.cfg"));
  EXPECT_FALSE(ConfigFileIsValid(dir / "missing.cfg"));
  dir.MakeDir("dir.cfg");
  EXPECT_FALSE(ConfigFileIsValid(dir / "dir.cfg"));
}

TEST(ConfigImageTest, FileThatCannotBeOpenedForWritingIsInvalid) {
  TempDir dir;
  dir.Write("ro.cfg", ConfigBytes(1034, 3697));
  // Mode 0444 still lets the file be read, so a refusal can only come from the missing write
  // access.
  chmod((dir / "ro.cfg").c_str(), 0444);
  {
    testing::PermissionsHold hold;  // also when the tests run as root
    EXPECT_FALSE(ConfigFileIsValid(dir / "ro.cfg"));
  }
  chmod((dir / "ro.cfg").c_str(), 0644);
  EXPECT_TRUE(ConfigFileIsValid(dir / "ro.cfg"));
}

TEST(ConfigImageTest, ShortFileLoadsWithZerosBehindIt) {
  TempDir dir;
  dir.Write("two.cfg", ConfigBytes(1034, 2));
  ConfigImage image = LoadConfigImage(dir / "two.cfg");
  EXPECT_EQ(GetU16(image.at(0)), 1034);
  // ASSERT stops at the first wrong byte; EXPECT could report up to 3695 failures.
  for (size_t i = 2; i < kConfigHeadSize; ++i) ASSERT_EQ(image.bytes[i], 0) << i;

  dir.Write("mid.cfg", ConfigBytes(1034, 1000));
  image = LoadConfigImage(dir / "mid.cfg");
  // Index 999 is the last byte that came from the file, and 1000 is the first one filled in.
  EXPECT_EQ(image.bytes[999], 0x5A);
  EXPECT_EQ(image.bytes[1000], 0);
}

TEST(ConfigImageTest, WriteChangesExactlyTheFirst3697Bytes) {
  TempDir dir;
  std::string file = ConfigBytes(1034, 5000);
  // A changing pattern behind the head would reveal a shifted tail as well as an overwritten one.
  for (size_t i = 3697; i < 5000; ++i) file[i] = char(i * 7);
  dir.Write("big.cfg", file);
  ConfigImage image = LoadConfigImage(dir / "big.cfg");
  image.bytes[100] = 1;
  // 3696 is the head's last byte, so a write one byte short would lose it.
  image.bytes[3696] = 2;
  WriteConfigImage(dir / "big.cfg", image);
  std::string after = dir.Read("big.cfg");
  ASSERT_EQ(after.size(), 5000u);
  EXPECT_EQ(after.substr(0, 3697), std::string(image.bytes.begin(), image.bytes.end()));
  EXPECT_EQ(after.substr(3697), file.substr(3697));

  dir.Write("two.cfg", ConfigBytes(1034, 2));
  WriteConfigImage(dir / "two.cfg", LoadConfigImage(dir / "two.cfg"));
  EXPECT_EQ(dir.Read("two.cfg").size(), 3697u);
}

TEST(ConfigImageTest, BlocksCoverTheHeadInFileOrder) {
  size_t next = 0;
  for (const ImageBlock& block : kImageBlocks) {
    // A gap or an overlap between two blocks makes the offset differ from the sum of the sizes
    // before it.
    EXPECT_EQ(block.offset, next);
    next += block.size;
  }
  EXPECT_EQ(next, kConfigHeadSize);
}

}  // namespace
}  // namespace vornix
