// The database scan on several threads gives what the one sequential walk
// gives: the listing, the top files, the bar, the memory test's stop and the
// kept files, over databases whose passes and ties cross the ranges.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "generator/files/database_scan.h"
#include "generator/files/file_database.h"
#include "platform/io_error.h"
#include "tests/generator/files/file_db_builder.h"
#include "tests/support/temp_dir.h"

namespace vornix::files {
namespace {

using testing::FileDbBuilder;
using testing::FileEntry;
using testing::TempDir;

constexpr uint32_t kBlock = uint32_t(FileDatabase::kScanBlockRecords);

struct Database {
  const char* what;
  uint32_t records;                          // record 1 .. records-1 after the header
  std::function<FileEntry(uint32_t)> entry;  // of record number n (2 and up)
  size_t cut = 0;                            // bytes of a partial record at the end
  uint32_t shortAtPass = 0;                  // the memory test says yes before it (1-based)
  size_t keptBudget = kListedFilesBudget;
  std::vector<int> selected = {1, 2, 3, 4, 5};
};

bool NearBlockEdge(uint32_t n) {
  const uint32_t i = n - 1;  // the record's place in the file
  return i % kBlock <= 1 || i % kBlock >= kBlock - 2;
}

FileEntry Plain(uint32_t n) {
  return {int(n % 5) + 1, "F" + std::to_string(n), int32_t(n), uint16_t(n % 3),
          "File " + std::to_string(n)};
}

FileEntry Deleted(uint32_t n) {
  FileEntry e = Plain(n);
  if (NearBlockEdge(n) || n % 7 == 0 || (n > 3000 && n < 8000)) e.tag = int32_t(n);
  return e;
}

FileEntry Widest(uint32_t n) {
  // 90 bytes kept per file: the most one file takes.
  std::string name = "N" + std::to_string(n);
  return {1, name + std::string(12 - name.size(), 'X'), 1, uint16_t(n % 2), std::string(64, 'd')};
}

const std::vector<Database>& Databases() {
  static const std::vector<Database> cases = {
      {"every record a file, equal downloads", 9 * kBlock, Plain},
      {"deleted records at block edges, a long run of them, the last one deleted", 8 * kBlock + 2,
       Deleted},
      {"areas not selected", 7 * kBlock + 100, Plain, 0, 0, kListedFilesBudget, {2, 4}},
      {"a file cut inside a record", 5 * kBlock + 3, Plain, 150},
      {"fewer records than one block", 100, Deleted},
      {"the header alone", 1, Plain},
      {"memory short before the first pass", 4 * kBlock, Plain, 0, 1},
      {"memory short mid-range", 6 * kBlock, Deleted, 0, 9000},
      {"memory short at a range's first pass", 6 * kBlock, Plain, 0, 2 * kBlock},
      {"memory short on the last pass", 3 * kBlock, Plain, 0, 3 * kBlock - 1},
      {"the kept files fill two blocks exactly", 23301, Widest, 0, 0, 2u << 20},
      {"the kept files one past two blocks", 23302, Widest, 0, 0, 2u << 20},
      {"the kept files over budget, memory short before", 23302, Widest, 0, 20000, 1u << 20},
  };
  return cases;
}

struct Outcome {
  std::vector<std::string> listing;
  TopFileTable top;
  TopFileTable topAlone;
  std::vector<std::string> screen;
  int memoryQuestions = 0;
  bool keptComplete = false;
  std::vector<std::string> kept;
  bool operator==(const Outcome&) const = default;
};

Outcome Scan(const std::string& path, const Database& c, unsigned threads) {
  AreaSelection areas{};
  for (int area : c.selected) areas[size_t(area - 1)] = 1;
  FileDatabase database(File::Open(path, Access::kRead));
  Outcome out;
  Screen screen;
  ProgressBar reading(screen, "Reading", 1);
  // Asked before each pass, so the questions count the passes.
  MemoryShortTest memoryShort = [&] {
    return uint32_t(++out.memoryQuestions) >= c.shortAtPass && c.shortAtPass != 0;
  };
  ListedFiles kept(c.keptBudget);
  const std::vector<ListingEntry> listing =
      ScanForListing(database, areas, reading, screen, memoryShort, &out.top, &kept, threads);
  for (const ListingEntry& e : listing)
    out.listing.push_back(SortKeyOf(e) + "@" + std::to_string(e.Record));
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string cells = screen.RowText(row);
    for (int column = 1; column <= Screen::kColumns; ++column)
      cells += char(screen.At(column, row).attr);
    out.screen.push_back(cells);
  }
  out.keptComplete = kept.Complete();
  for (const uint8_t* file : kept.Locate(listing)) {
    const FileRecord r = ListedFiles::Decode(file);
    out.kept.push_back(std::string(r.FileName.view()) + "|" +
                       std::string(r.FileDescription.view()) + "|" + std::to_string(r.FileBytes) +
                       "|" + std::to_string(r.FileDownloads));
  }
  ProgressBar alone(screen, "Reading", 2);
  ScanForTopFiles(database, areas, alone, out.topAlone, threads);
  return out;
}

TEST(DatabaseScanThreadsTest, EveryThreadCountGivesWhatOneThreadGives) {
  TempDir dir;
  for (const Database& c : Databases()) {
    SCOPED_TRACE(c.what);
    FileDbBuilder db;
    for (uint32_t n = 2; n <= c.records; ++n) db.Add(c.entry(n));
    dir.Write("allfiles.dat", db.bytes() + std::string(c.cut, '\x5A'));
    const std::string path = dir / "allfiles.dat";
    const Outcome one = Scan(path, c, 1);
    for (unsigned threads : {2u, 3u, 8u}) {
      SCOPED_TRACE(threads);
      EXPECT_TRUE(Scan(path, c, threads) == one);
    }
  }
}

// The cases show what they are meant to: a case that changed its meaning
// would leave the comparison above testing less.
TEST(DatabaseScanThreadsTest, TheCasesCoverWhatTheyName) {
  TempDir dir;
  auto outcome = [&](size_t index) {
    const Database& c = Databases()[index];
    FileDbBuilder db;
    for (uint32_t n = 2; n <= c.records; ++n) db.Add(c.entry(n));
    dir.Write("allfiles.dat", db.bytes() + std::string(c.cut, '\x5A'));
    return Scan(dir / "allfiles.dat", c, 8);
  };
  EXPECT_EQ(outcome(0).top[0].Count, 2);  // ties: every third file has 2
  EXPECT_EQ(outcome(0).top[15].Count, 2);
  EXPECT_EQ(outcome(7).listing.size() < outcome(1).listing.size(), true);
  EXPECT_TRUE(outcome(10).keptComplete);
  EXPECT_FALSE(outcome(11).keptComplete);
  EXPECT_EQ(outcome(11).listing.size(), 23301u);
  EXPECT_FALSE(outcome(12).keptComplete);  // 19,999 files do not fit in 1 MB
}

TEST(DatabaseScanThreadsTest, AnEmptyDatabaseIsAReadErrorOnEveryThreadCount) {
  TempDir dir;
  dir.Write("allfiles.dat", std::string(100, '\0'));
  for (unsigned threads : {1u, 4u}) {
    FileDatabase database(File::Open(dir / "allfiles.dat", Access::kRead));
    Screen screen;
    ProgressBar reading(screen, "Reading", 1);
    AreaSelection areas{};
    EXPECT_THROW(ScanForListing(database, areas, reading, screen, MemoryShortTest{}, nullptr,
                                nullptr, threads),
                 IoError);
  }
}

}  // namespace
}  // namespace vornix::files
