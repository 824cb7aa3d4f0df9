// The new main record built from an old one, and the names the upgrade forms.
#include "upgrade/convert_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "common/bytes.h"
#include "upgrade/upgrade_names.h"

namespace vornix {
namespace {

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = uint8_t(rng());
  return v;
}

// The expected new record, written out offset by offset from the old bytes.
std::vector<uint8_t> ExpectedNewRecord(const std::vector<uint8_t>& old) {
  std::vector<uint8_t> r(kConfigRecordSize, 0);
  PutU16(&r[0], 1034);
  std::copy(&old[2], &old[10], &r[2]);    // eight run flags
  std::copy(&old[10], &old[14], &r[19]);  // Reserved2
  PutU16(&r[23], 1);                      // Reserved3
  std::copy(&old[304], &old[559], &r[285]);
  std::copy(&old[559], &old[1558], &r[540]);
  auto text = [&](size_t to, size_t from, size_t capacity) {
    size_t n = std::min<size_t>(old[from], capacity);
    r[to] = uint8_t(n);
    std::memcpy(&r[to + 1], &old[from + 1], n);
  };
  for (size_t i = 0; i < 10; ++i) text(25 + 26 * i, 44 + 26 * i, 25);
  text(1539, 1558, 5);
  const size_t paths[][2] = {{1545, 1564}, {1613, 1632}, {1681, 1700}, {1749, 1768},
                             {1817, 1836}, {1885, 1904}, {2089, 1972}, {2157, 2040}};
  for (const auto& p : paths) text(p[0], p[1], 67);
  return r;
}

TEST(ConvertOldConfigTest, EveryFieldComesFromItsOldPlaceWithZerosBehindTexts) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::vector<uint8_t> old = RandomBytes(kOldConfigRecordSize, seed);
    PutU16(&old[0], 450);
    auto fresh = ConvertOldConfig(old).Encode();
    EXPECT_EQ(std::vector<uint8_t>(fresh.begin(), fresh.end()), ExpectedNewRecord(old));
  }
}

TEST(ConvertOldConfigTest, ReadableFieldsLandWhereTheEditorAndGeneratorLook) {
  std::vector<uint8_t> old(kOldConfigRecordSize, 0);
  PutU16(&old[0], 400);
  old[2] = 1;     // file lister
  old[9] = 1;     // direct video
  old[304] = 1;   // node 1
  old[558] = 1;   // node 255
  old[1557] = 1;  // area 999
  WriteText(&old[44], 25, "SYSOP");
  WriteText(&old[1558], 5, "VRNIX");
  WriteText(&old[1972], 67, "C:\\BBS\\");
  WriteText(&old[1768], 67, "C:\\BBS\\BULLS\\");
  PutU32(&old[10], 0x12345678);
  ConfigRecord r = ConvertOldConfig(old);
  EXPECT_EQ(r.Version, 1034);
  EXPECT_TRUE(IsSet(r.FileLister));
  EXPECT_TRUE(IsSet(r.DirectVideo));
  EXPECT_FALSE(IsSet(r.RunBarChart) || IsSet(r.BirthdayToday) || IsSet(r.BackupLogs));
  EXPECT_EQ(r.DaysToTrim, 0);
  EXPECT_EQ(r.Reserved2, 0x12345678);
  EXPECT_EQ(r.Reserved3, 1);
  EXPECT_TRUE(IsSet(r.NodesToProcess[0]));
  EXPECT_TRUE(IsSet(r.NodesToProcess[254]));
  EXPECT_TRUE(IsSet(r.AreasToProcess[998]));
  EXPECT_EQ(r.ExcludeNames[0].str(), "SYSOP");
  EXPECT_EQ(r.BulletinPrefix.str(), "VRNIX");
  EXPECT_EQ(r.BbsDir.str(), "C:\\BBS\\");
  EXPECT_EQ(r.NodeBulletinDir.str(), "C:\\BBS\\BULLS\\");
  EXPECT_TRUE(r.BarChartPath.empty());
  EXPECT_TRUE(r.BirthdayPath.empty());
}

TEST(UpgradeNamesTest, ShortAndBackupNames) {
  struct Case {
    const char* configName;
    const char* shortName;
    const char* backupName;
  };
  const Case cases[] = {
      {"VORNIXNT.CFG", "VORNIXNT.CFG", "VORNIXNT.OLD"},
      {"MYCFG", "MYCFG", "MYOLD"},
      {"C:\\BBS\\MAIN.CFG", "MAIN.CFG", "MAIN.OLD"},
      {"/SRV/BBS/MAIN.CFG", "MAIN.CFG", "MAIN.OLD"},
      {"C:CFG", "CFG", "OLD"},
      {"C:\\CFG\\AB", "AB", "AB.OLD"},  // too short for three positions
      {"\\CFG\\A", "A", "A.OLD"},
      {"LONGNAMED.CONFIG.CFG", "LONGNAMED.CONFIG.CFG", "LONGNAMED.CONFIG.OLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configName);
    EXPECT_EQ(ConfigShortNameOf(c.configName), c.shortName);
    EXPECT_EQ(BackupNameFor(ConfigShortNameOf(c.configName)), c.backupName);
  }
}

}  // namespace
}  // namespace vornix
