// The configuration file's layout as its table gives it, written out as
// numbers: the constants every program addresses the file by must agree.
#include "common/config_layout.h"

#include <gtest/gtest.h>

#include "common/config_record.h"
#include "common/search_data.h"

namespace vornix {
namespace {

// The three size constants have to add up: the main record's 2497 bytes and the search data's 1200
// make the 3697-byte head. The expected offsets are literals, so a shifted constant fails here
// even when encoder and decoder use it consistently. Repeated fields account for the larger gaps:
// ten exclude names of 26 bytes take 25 to 285, and 999 area flags take 540 to 1539.
TEST(ConfigLayoutTest, PartsAndFieldsLieWhereTheTableSays) {
  EXPECT_EQ(kConfigRecordSize, 2497u);
  // The search data starts directly behind the main record, so this offset must equal the record's
  // size.
  EXPECT_EQ(kSearchDataOffset, 2497u);
  EXPECT_EQ(kSearchDataSize, 1200u);
  EXPECT_EQ(kConfigHeadSize, 3697u);
  EXPECT_EQ(kNodeStatsSize, 220u);
  EXPECT_EQ(kConfigVersion, 1034u);
  EXPECT_EQ(kOldConfigRecordSize, 2108u);
  // Pairs the constant under test with the literal expected for it; the name serves only to
  // identify a failing row.
  struct Field {
    const char* name;
    size_t constant;
    size_t offset;
  };
  const Field fields[] = {
      {"Version", config_offset::kVersion, 0},
      {"FileLister", config_offset::kFileLister, 2},
      {"TopFiles", config_offset::kTopFiles, 3},
      {"TopUpDn", config_offset::kTopUpDn, 4},
      {"TopCallers", config_offset::kTopCallers, 5},
      {"ScanActivityLog", config_offset::kScanActivityLog, 6},
      {"CombinedLog", config_offset::kCombinedLog, 7},
      {"WhoCalledYesterday", config_offset::kWhoCalledYesterday, 8},
      {"DirectVideo", config_offset::kDirectVideo, 9},
      {"RunBarChart", config_offset::kRunBarChart, 10},
      {"BirthdayToday", config_offset::kBirthdayToday, 11},
      {"BackupLogs", config_offset::kBackupLogs, 12},
      {"Reserved1", config_offset::kReserved1, 13},
      {"DaysToTrim", config_offset::kDaysToTrim, 18},
      {"Reserved2", config_offset::kReserved2, 19},
      {"Reserved3", config_offset::kReserved3, 23},
      {"ExcludeNames", config_offset::kExcludeNames, 25},
      {"NodesToProcess", config_offset::kNodesToProcess, 285},
      {"AreasToProcess", config_offset::kAreasToProcess, 540},
      {"BulletinPrefix", config_offset::kBulletinPrefix, 1539},
      {"FileListPath", config_offset::kFileListPath, 1545},
      {"TopUpDnPath", config_offset::kTopUpDnPath, 1613},
      {"TopCallsPath", config_offset::kTopCallsPath, 1681},
      {"NodeBulletinDir", config_offset::kNodeBulletinDir, 1749},
      {"WhoYestPath", config_offset::kWhoYestPath, 1817},
      {"TopFilesPath", config_offset::kTopFilesPath, 1885},
      {"BarChartPath", config_offset::kBarChartPath, 1953},
      {"BirthdayPath", config_offset::kBirthdayPath, 2021},
      {"BbsDir", config_offset::kBbsDir, 2089},
      {"ReservedPaths", config_offset::kReservedPaths, 2157},
      // The search data's, counted from its own start.
      {"BaudBbsName", search_offset::kBaudBbsName, 0},
      {"BaudSysopName", search_offset::kBaudSysopName, 23},
      {"BaudSearch", search_offset::kBaudSearch, 46},
      {"BaudOutput", search_offset::kBaudOutput, 161},
      {"ProtocolSearch", search_offset::kProtocolSearch, 201},
      {"ProtocolOutput", search_offset::kProtocolOutput, 362},
      {"ActivitySearch", search_offset::kActivitySearch, 418},
      {"ActivityOutput", search_offset::kActivityOutput, 809},
  };
  // EXPECT_EQ does not stop the loop, so one run reports each field that moved, with the trace
  // giving its name.
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.constant, f.offset);
  }
}

// The records put their fields at those places: a text set in each path
// field shows its length byte at the table's offset.
TEST(ConfigLayoutTest, TheMainRecordWritesItsPathsAtTheTablesOffsets) {
  // Starting from all zeros leaves every length byte at 0 until a Set call. The texts have
  // different lengths, 1 to 5, so two fields that swapped places would fail as well as one that
  // moved.
  ConfigRecord record = ConfigRecord::Decode(std::vector<uint8_t>(2497, 0));
  record.BulletinPrefix.Set("A");
  record.FileListPath.Set("BB");
  record.WhoYestPath.Set("CCC");
  record.BbsDir.Set("DDDD");
  // The tenth and last name also proves the spacing: a length byte and 25 characters make 26
  // bytes, so its length byte lies at 25 + 9 * 26 = 259.
  record.ExcludeNames[9].Set("EEEEE");
  const auto bytes = record.Encode();
  EXPECT_EQ(bytes[1539], 1);
  EXPECT_EQ(bytes[1545], 2);
  EXPECT_EQ(bytes[1817], 3);
  EXPECT_EQ(bytes[2089], 4);
  EXPECT_EQ(bytes[25 + 9 * 26], 5);

  // This part is encoded on its own, so its offsets count from 0 and not from 2497. The last
  // protocol output checks the 8-byte spacing: 362 + 6 * 8 = 410.
  SearchData search = SearchData::Decode(std::vector<uint8_t>(1200, 0));
  search.BaudSysopName.Set("S");
  search.ProtocolOutput[6].Set("PP");
  const auto tables = search.Encode();
  EXPECT_EQ(tables[23], 1);
  EXPECT_EQ(tables[362 + 6 * 8], 2);
}

}  // namespace
}  // namespace vornix
