// Reading allfiles.dat: the sequential scan and records read again in batches.
#include "generator/files/file_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "generator/files/database_scan.h"
#include "platform/io_error.h"
#include "tests/generator/files/file_db_builder.h"
#include "tests/support/temp_dir.h"

namespace vornix::files {
namespace {

using testing::FileDbBuilder;
using testing::FileEntry;
using testing::TempDir;

// Every field follows from n, so the expected record can be worked out again from its number
// alone. For n = 6000 the area is 6000 % 999 + 1 = 7, the size 18000 and the downloads 6000; the
// area stays within 1 to 999.
FileEntry Numbered(uint32_t n) {
  return {int(n % 999) + 1, "F" + std::to_string(n), int32_t(n) * 3, uint16_t(n % 65536),
          "File number " + std::to_string(n)};
}

TEST(FileDatabaseTest, BatchesReadTheSameRecordsAsSingleReads) {
  // 6000 records (1.7 MB): more than one read's worth, so batches split.
  TempDir dir;
  FileDbBuilder db;
  // Records count from 1 here and the builder has already written the header as record 1, so the
  // first added entry is number 2.
  for (uint32_t n = 2; n <= 6000; ++n) db.Add(Numbered(n));
  dir.Write("allfiles.dat", db.bytes());
  FileDatabase database(File::Open(dir / "allfiles.dat", Access::kRead));
  ASSERT_EQ(database.RecordCount(), 6000);

  // A fixed seed gives the same shuffled order on every run, so a failure can be repeated.
  std::mt19937 random(3);
  struct Case {
    const char* what;
    std::vector<uint32_t> numbers;
  };
  std::vector<uint32_t> all;
  for (uint32_t n = 2; n <= 6000; ++n) all.push_back(n);
  std::vector<uint32_t> shuffled = all;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  std::vector<uint32_t> sparse;  // gaps wider than a read takes in
  for (int n = 6000; n >= 2; n -= 397) sparse.push_back(uint32_t(n));
  std::vector<uint32_t> some(shuffled.begin(), shuffled.begin() + 700);
  for (const Case& c : {Case{"all in order", all}, Case{"all shuffled", shuffled},
                        Case{"sparse, descending", sparse}, Case{"a random few", some},
                        Case{"the last one", {6000}}, Case{"none", {}}}) {
    SCOPED_TRACE(c.what);
    // The output must have one place for each number asked for.
    std::vector<FileRecord> out(c.numbers.size());
    database.ReadRecords(c.numbers, out);
    for (size_t i = 0; i < c.numbers.size(); ++i) {
      // Results are expected in the order of the request, whatever order the file is read in; the
      // shuffled and descending cases depend on this.
      FileEntry want = Numbered(c.numbers[i]);
      // A wrong name ends the test at once, so one misplaced record does not produce thousands of
      // failures.
      ASSERT_EQ(out[i].FileName.str(), want.name) << i;
      EXPECT_EQ(out[i].FileBytes, want.bytes);
      EXPECT_EQ(out[i].FileDownloads, want.downloads);
      EXPECT_EQ(out[i].AreaNumber, want.area);
      EXPECT_EQ(out[i].FileDescription.str(), want.description);
    }
  }
  EXPECT_EQ(database.ReadRecord(1).FileName.str(), "HEADER.DAT");
  EXPECT_EQ(database.ReadRecord(4321).FileName.str(), "F4321");
}

TEST(FileDatabaseTest, RecordsGoneFromTheFileAreDiskReadErrors) {
  TempDir dir;
  FileDbBuilder db;
  db.Add(Numbered(2)).Add(Numbered(3));
  dir.Write("allfiles.dat", db.bytes() + "partial");
  FileDatabase database(File::Open(dir / "allfiles.dat", Access::kRead));
  EXPECT_EQ(database.RecordCount(), 3);  // the partial record does not count
  // Record 4 would begin at the partial bytes, while record 100 lies wholly past the end of the
  // file.
  for (uint32_t missing : {4u, 100u}) {
    SCOPED_TRACE(missing);
    // A good record goes first, to show that one missing number makes the whole batch fail.
    std::vector<uint32_t> numbers = {2, missing};
    std::vector<FileRecord> out(2);
    try {
      database.ReadRecords(numbers, out);
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), dos_error::kDiskRead);
    }
  }
}

TEST(FileDatabaseTest, FieldsAreReadAtTheirOffsetsWithTextsCutToCapacity) {
  // 513 is 2 * 256 + 1, so bytes read in the wrong order would give 258. The values -5 and 65535
  // show that the size is signed and the download count is not.
  std::string record = testing::FileRecordBytes({513, "NAME.EXT", -5, 65535, "Desc"});
  record[8] = char(200);   // a name length above 12 reads as 12
  record[74] = char(255);  // a description length above 64 reads as 64
  FileRecord r = DecodeFileRecord(reinterpret_cast<const uint8_t*>(record.data()));
  EXPECT_EQ(r.RecordTag, 0);
  EXPECT_EQ(r.FileBytes, -5);
  EXPECT_EQ(r.FileName.size(), 12u);
  // Only the text that was written is compared; the raised length also takes in four bytes after
  // it.
  EXPECT_EQ(r.FileName.str().substr(0, 8), "NAME.EXT");
  EXPECT_EQ(r.FileDescription.size(), 64u);
  EXPECT_EQ(r.FileDownloads, 65535);
  EXPECT_EQ(r.AreaNumber, 513);
}

TEST(DatabaseScanTest, PassesOverHeaderTaggedRecordsAndAreasOutsideTheSelection) {
  TempDir dir;
  // The header is itself written as an entry of area 1 with 60000 downloads. Area 1 is selected
  // below, so if the scan failed to pass over it, it would head the ranking.
  FileDbBuilder db;
  db.Add({1, "A", 0, 1, ""})                // 2
      .Add({1, "TAGGED", 0, 1, "", -1})     // 3
      .Add({0, "AREA0", 0, 1, ""})          // 4
      .Add({1000, "AREA1000", 0, 1, ""})    // 5
      .Add({65535, "AREA65535", 0, 1, ""})  // 6
      .Add({999, "B", 0, 2, ""})            // 7
      .Add({2, "NOTSEL", 0, 1, ""})         // 8
      .Add({1, "LAST", 0, 3, ""});          // 9: the last record counts
  dir.Write("allfiles.dat", db.bytes());
  AreaSelection areas{};
  // Areas 1 and 999, the two ends of the valid range.
  areas[0] = areas[998] = 1;
  FileDatabase database(File::Open(dir / "allfiles.dat", Access::kRead));
  Screen screen;
  ProgressBar reading(screen, "Reading", 1);
  TopFileTable top;
  std::vector<ListingEntry> listing =
      ScanForListing(database, areas, reading, screen, MemoryShortTest{}, &top);
  std::vector<std::string> keys;
  for (const ListingEntry& e : listing)
    keys.push_back(SortKeyOf(e) + "@" + std::to_string(e.Record));
  // The scan returns entries in record order, not sorted by key: 001LAST comes after 999B. Each
  // string is the three-digit area, the name, and the record number after the @.
  EXPECT_EQ(keys, (std::vector<std::string>{"001A@2", "999B@7", "001LAST@9"}));
  EXPECT_EQ(top[0], (TopFileSlot{3, 9}));
  EXPECT_EQ(top[1], (TopFileSlot{2, 7}));
  EXPECT_EQ(top[2], (TopFileSlot{1, 2}));
  // Record 0 marks an unused place in the table, which cannot be mistaken for a file because
  // records count from 1.
  EXPECT_EQ(top[3].Record, 0u);

  TopFileTable alone;
  ScanForTopFiles(database, areas, reading, alone);
  // The scan for the top files alone, run on the same open database, must rank exactly as the scan
  // that also collects the listing.
  EXPECT_EQ(alone, top);

  // A tagged last record ends the last pass without a file.
  db.Add({1, "TAGGEDLAST", 0, 50, "", 1});
  dir.Write("allfiles.dat", db.bytes());
  FileDatabase again(File::Open(dir / "allfiles.dat", Access::kRead));
  // Without a table for the top files the scan only collects the listing.
  EXPECT_EQ(ScanForListing(again, areas, reading, screen, MemoryShortTest{}, nullptr).size(), 3u);
}

TEST(DatabaseScanTest, ShortOfMemoryMidwayKeepsWhatWasCollected) {
  TempDir dir;
  FileDbBuilder db;
  // Downloads equal the record number, so each later record outranks those before it and the top
  // place tells how far the scan got.
  for (uint32_t n = 2; n <= 11; ++n) db.Add({1, "F" + std::to_string(n), 0, uint16_t(n), ""});
  dir.Write("allfiles.dat", db.bytes());
  AreaSelection areas{};
  areas[0] = 1;
  FileDatabase database(File::Open(dir / "allfiles.dat", Access::kRead));
  Screen screen;
  ProgressBar reading(screen, "Reading", 1);
  int passes = 0;
  TopFileTable top;
  // The memory test reports a shortage from its fifth call on, so four passes are completed and
  // records 2 to 5 collected.
  auto listing = ScanForListing(
      database, areas, reading, screen, [&] { return ++passes > 4; }, &top);
  EXPECT_EQ(listing.size(), 4u);
  EXPECT_EQ(top[0], (TopFileSlot{5, 5}));
  // The walk count at the cursor, right after the cell drawn last
  // (round(4 * 20 / 11) = 7).
  EXPECT_EQ(screen.Text(10 + 8 + 7, 1, 2),
            "\xB1"
            "4");
}

}  // namespace
}  // namespace vornix::files
