// The convert step: the new main record built from an old one, and the new
// file's contents.
#include "upgrade/convert_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/bytes.h"
#include "old_config_fixture.h"
#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

using testing::ExpectedNewRecord;
using testing::OldFile;
using testing::RandomBytes;

// Checks the conversion in memory, without running the upgrade program. Random old records go
// through ConvertOldConfig and are compared byte for byte with ExpectedNewRecord; a nearly empty
// record with a few known values then shows that each lands in the right named field. The last
// test passes a whole configuration through ConvertOldFile, where only the main record may change.
TEST(ConvertOldConfigTest, EveryFieldComesFromItsOldPlaceWithZerosBehindTexts) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    // Random bytes also fill the space behind short texts, so copying that space would show
    // against the expected zeros. Length bytes above the capacity occur too: 200 in a 25-character
    // name counts as 25.
    std::string old = RandomBytes(2108, seed);
    PutU16(reinterpret_cast<uint8_t*>(old.data()), 450);
    auto fresh = ConvertOldConfig(testing::Bytes(old)).Encode();
    EXPECT_EQ(std::string(fresh.begin(), fresh.end()), ExpectedNewRecord(old));
  }
}

TEST(ConvertOldConfigTest, ReadableFieldsLandWhereTheEditorAndGeneratorLook) {
  std::vector<uint8_t> old(2108, 0);
  PutU16(&old[0], 400);
  old[2] = 1;     // file lister
  old[9] = 1;     // direct video
  // Node n has its flag at 303 + n, so node 255 is at 558; area n follows at 558 + n, which puts
  // area 999 at 1557.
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
  // This 1 is set by the conversion; no old byte supplies it.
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

TEST(ConvertOldFileTest, SearchDataAndNodeRecordsComeOverUnchanged) {
  OldFile file(450, 3);
  OldConfig old;
  std::copy(file.record.begin(), file.record.end(), old.record.begin());
  std::copy(file.searchData.begin(), file.searchData.end(), old.searchData.begin());
  for (const std::string& n : file.nodes) {
    NodeRecordBytes bytes{};
    std::copy(n.begin(), n.end(), bytes.begin());
    old.nodes.push_back(bytes);
  }
  const NewConfig fresh = ConvertOldFile(old);
  const auto main = fresh.head.Main.Encode();
  const auto search = fresh.head.Search.Encode();
  // Joined in the order of the file: main record, search data, node records.
  std::string all =
      std::string(main.begin(), main.end()) + std::string(search.begin(), search.end());
  for (const NodeRecordBytes& n : fresh.nodes) all += std::string(n.begin(), n.end());
  EXPECT_EQ(all, file.Converted());
}

}  // namespace
}  // namespace vornix
