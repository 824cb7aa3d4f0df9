// The file listing's lines and totals, and the listing written from the
// database in batches.
#include "generator/files/listing_bulletin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/files/database_scan.h"
#include "generator/files/file_listing.h"
#include "tests/generator/files/file_db_builder.h"
#include "tests/support/temp_dir.h"

namespace vornix::files {
namespace {

// Sets just the fields that the listing prints or adds up; the area is narrowed to the 16 bits the
// record holds for it.
FileRecord File(int area, std::string_view name, int32_t bytes, uint16_t downloads = 0,
                std::string_view description = "") {
  FileRecord r;
  r.AreaNumber = uint16_t(area);
  r.FileName.Set(name);
  r.FileBytes = bytes;
  r.FileDownloads = downloads;
  r.FileDescription.Set(description);
  return r;
}

// The lines of a listing of the given files (header and trailer left out).
std::vector<std::string> BodyLines(const std::vector<FileRecord>& files) {
  StringSink sink;
  ListingBulletin writer(sink, [](int area) { return "Area" + std::to_string(area); });
  for (const FileRecord& f : files) writer.AddFile(f);
  // Needed even for a single file: no later file of another area arrives to close the last area,
  // so its totals come out here, followed by the grand totals for B.
  writer.Finish("B");
  std::vector<std::string> lines;
  const std::string& text = sink.text();
  // Relies on every line, the last one included, ending in \r\n: at then lands exactly on the
  // text's size and the loop stops.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(FileListingWriterTest, FileLinesRoundSizesToTheNearestKilobyte) {
  struct Case {
    std::string name;
    int32_t bytes;
    std::string description;
    std::string line;
  };
  // A line is the name padded to 13 columns, the size right-aligned in 5, a K, a space and the
  // description. 1535 / 1024 is 1.499 and shows as 1K, 1536 is exactly 1.5 and shows as 2K; the
  // half goes away from zero, so -1536 gives -2K. A size wider than its column pushes the
  // description right and loses no digits.
  const std::vector<Case> cases = {
      {"HALF.ZIP", 1535, "one byte short of 1.5K", "HALF.ZIP         1K one byte short of 1.5K"},
      {"HALF.ZIP", 1536, "exactly 1.5K", "HALF.ZIP         2K exactly 1.5K"},
      {"TWELVECHARS.", 1024, "twelve characters", "TWELVECHARS.     1K twelve characters"},
      {"", 0, "", std::string(13, ' ') + "    0K "},
      {"BIG.ISO", 2147483647, "wider than 5 columns", "BIG.ISO      2097152K wider than 5 columns"},
      {"NEG.DAT", -1536, "damaged size", "NEG.DAT         -2K damaged size"},
      {"DESC.TXT", 1, std::string(64, 'x'), "DESC.TXT         0K " + std::string(64, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> lines = BodyLines({File(3, c.name, c.bytes, 0, c.description)});
    // An area opens with six lines (blank, title, two blanks, column names, dashes), so its first
    // file is at index 6.
    EXPECT_EQ(lines[6], c.line);
  }
}

TEST(FileListingWriterTest, TotalsCoverEachAreaAndAddUnroundedKilobytes) {
  // Four files of 1535 bytes show as 1K each, but the area holds 5.996K:
  // 0.01 megabytes, not the 0.00 of the rounded sizes.
  std::vector<FileRecord> files;
  for (int i = 0; i < 4; ++i) files.push_back(File(4, "F.ZIP", 1535, 10));
  // The listing counts 1000K as a megabyte, so 1024000 bytes are 1.00: these two files show as
  // 1500K and 2000K and add up to 3.50.
  files.push_back(File(9, "G.ZIP", 1024000 * 3 / 2, 65535));
  files.push_back(File(9, "H.ZIP", 1024000 * 2, 65535));
  std::vector<std::string> lines = BodyLines(files);
  const std::string in30(30, ' ');
  const std::string in28(28, ' ');
  std::vector<std::string> expected = {
      "",
      std::string(23, ' ') + "**  File Area 4-Area4 **",
      "",
      "",
      "File Name     Size  File Description",
      "------------- ----- -----------------------------------------------------------",
      "F.ZIP            1K ",
      "F.ZIP            1K ",
      "F.ZIP            1K ",
      "F.ZIP            1K ",
      "",
      "",
      in30 + "Totals for area: 4",
      in30 + "Total Downloads: 40",
      in30 + "Total Files    : 4",
      in30 + "Total Megs     :    0.01",
      "\f",
      "",
      std::string(23, ' ') + "**  File Area 9-Area9 **",
      "",
      "",
      "File Name     Size  File Description",
      "------------- ----- -----------------------------------------------------------",
      "G.ZIP         1500K ",
      "H.ZIP         2000K ",
      "",
      "",
      in30 + "Totals for area: 9",
      in30 + "Total Downloads: 131070",
      in30 + "Total Files    : 2",
      in30 + "Total Megs     :    3.50",
      "\f",
      std::string(29, ' ') + "Grand File Totals for:",
      std::string(39, ' ') + "B",
      "",
      in28 + "Total System Downloads: 131110",
      in28 + "Total System Files    : 6",
      in28 + "Total System Megs     :     3.51",
  };
  // Drops what follows the grand totals. A listing that is too short still fails, because the
  // empty lines added here differ from the last expected one.
  lines.resize(expected.size());
  EXPECT_EQ(lines, expected);
}

TEST(FileListingWriterTest, DownloadTotalsDoNotWrapAt32Bits) {
  std::vector<FileRecord> files(40000, File(1, "A", 0, 65535));
  std::vector<std::string> lines = BodyLines(files);
  // 40000 * 65535 is 2621400000, above the signed 32-bit limit of 2147483647. The index skips the
  // 6 heading lines, the files, two blank lines and the "Totals for area" line.
  EXPECT_EQ(lines[6 + 40000 + 3], std::string(30, ' ') + "Total Downloads: 2621400000");
}

TEST(FileListingWriterTest, CenterWidthCentresOnEightyColumns) {
  // The width is 40 plus half the length, rounded down, and the text is right-aligned in it: 11
  // characters give 45, hence 34 spaces. At 90 characters the width is 85, less than the text, so
  // nothing is padded.
  EXPECT_EQ(CenterWidth(""), 40);
  EXPECT_EQ(CenterWidth("ab"), 41);
  EXPECT_EQ(CenterWidth("abc"), 41);
  EXPECT_EQ(Centered("Brellan BBS"), std::string(34, ' ') + "Brellan BBS");
  EXPECT_EQ(Centered(std::string(90, 'x')), std::string(90, 'x'));
}

// The listing from the records the scan kept, and from records read back in
// batches of any size: the same bytes. The files lie among records that are
// no file entries or of areas not selected, so their numbers leave gaps.
TEST(FileListingTest, KeptRecordsAndBatchesOfAnySizeWriteTheSameListing) {
  testing::TempDir dir;
  testing::FileDbBuilder db;
  for (int n = 0; n < 300; ++n) {
    const bool listed = n % 5 == 0 || n > 250;
    // Names repeat within an area: n = 10 and n = 110 are both N20.ZIP in area 3, so the order of
    // equal keys matters too. The first file has a negative size and an empty description.
    db.Add({listed ? 1 + n % 4 : 9,
            "N" + std::to_string((n * 37) % 50) + (n % 3 ? ".ZIP" : "LONGER.TXT"), n * 1000 - 7,
            uint16_t(n * 211), std::string(size_t(n % 65), char('a' + n % 26)),
            n % 70 == 69 ? 3 : 0});
  }
  dir.Write("allfiles.dat", db.bytes());
  AreaSelection areas{};
  for (int a = 1; a <= 4; ++a) areas[size_t(a - 1)] = 1;
  FileDatabase database(File::Open(dir / "allfiles.dat", Access::kRead));
  Screen screen;
  ProgressBar bar(screen, "Reading", 1);
  ListedFiles kept;
  std::vector<ListingEntry> listing =
      ScanForListing(database, areas, bar, screen, MemoryShortTest{}, nullptr, &kept);
  ASSERT_TRUE(kept.Complete());
  // 51 multiples of 5 up to 250 and the 49 numbers from 251 make 100; n = 279 drops out because
  // its tag is not 0.
  ASSERT_EQ(listing.size(), 99u);
  EXPECT_EQ(kept.size(), listing.size());
  SortListing(listing);
  auto areaName = [](int area) { return "Area" + std::to_string(area); };
  ListingTitle title{"BBS", "Sysop", "01/02/2027"};

  StringSink whole;
  // The reference for all comparisons below, read back from the database without kept records.
  WriteFileListing(whole, database, listing, title, areaName, bar);
  // Checks the reference itself, since comparing outputs that lack the same files would still
  // pass.
  EXPECT_NE(whole.text().find("Total System Files    : 99"), std::string::npos);
  {
    SCOPED_TRACE("kept");
    StringSink sink;
    WriteFileListing(sink, database, listing, title, areaName, bar, kReadBackBatch, &kept);
    EXPECT_EQ(sink.text(), whole.text());
  }
  {
    SCOPED_TRACE("too many to keep");
    ListedFiles few(1000);  // not even room for a block
    std::vector<ListingEntry> again =
        ScanForListing(database, areas, bar, screen, MemoryShortTest{}, nullptr, &few);
    EXPECT_FALSE(few.Complete());
    EXPECT_EQ(few.Bytes(), 0u);
    SortListing(again);
    StringSink sink;
    // With an incomplete set of kept records the writer has to fall back to the database, here 7
    // records at a time.
    WriteFileListing(sink, database, again, title, areaName, bar, 7, &few);
    EXPECT_EQ(sink.text(), whole.text());
  }
  {
    SCOPED_TRACE("kept by a scan of other files");
    std::vector<ListingEntry> other = listing;
    other.pop_back();
    // The braces copy both vectors, so the change below leaves listing intact for the later
    // checks.
    for (std::vector<ListingEntry> entries : {other, listing}) {
      // The first round differs from the kept files in number, 98 against 99. This one has the
      // right number but names one record twice, so a check of the count alone would miss it.
      if (entries.size() == listing.size()) entries[40].Record = entries[41].Record;
      StringSink want, sink;
      WriteFileListing(want, database, entries, title, areaName, bar, 7);
      WriteFileListing(sink, database, entries, title, areaName, bar, 7, &kept);
      EXPECT_EQ(sink.text(), want.text());
    }
  }
  // 99 takes all files in one batch, while 98, 7 and 2 each leave a last batch of one.
  for (size_t batch : {1, 2, 7, 98, 99}) {
    SCOPED_TRACE(batch);
    StringSink sink;
    WriteFileListing(sink, database, listing, title, areaName, bar, batch);
    EXPECT_EQ(sink.text(), whole.text());
  }
  // Formatted on threads in pieces of whole areas: pieces of one file (each
  // area one piece), pieces that take several areas or that end inside one
  // (and so take the rest of it), one piece for all.
  for (unsigned threads : {2u, 3u, 8u}) {
    // Areas 1 to 3 hold 25 files each and area 4 holds 24, so 24, 25 and 26 end just before, at
    // and just after the first area's end.
    for (size_t pieceFiles : {1, 5, 24, 25, 26, 60, 98}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, pieces of " + std::to_string(pieceFiles));
      StringSink sink;
      const ListingSummary summary = WriteFileListing(sink, database, listing, title, areaName, bar,
                                                      kReadBackBatch, &kept, threads, pieceFiles);
      EXPECT_EQ(sink.text(), whole.text());
      EXPECT_EQ(summary.Files, 99);
      EXPECT_EQ(summary.Areas, 4);
    }
  }
}

}  // namespace
}  // namespace vornix::files
