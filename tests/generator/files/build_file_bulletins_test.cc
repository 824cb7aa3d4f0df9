// The file-area module end to end on temporary BBS directories: both
// bulletins byte for byte, the progress bars and the failures.
#include "generator/files/build_file_bulletins.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/io_error.h"
#include "tests/generator/files/file_db_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_env.h"

namespace vornix::files {
namespace {

using testing::AreaFileBytes;
using testing::FileDbBuilder;
using testing::FileEntry;
using testing::TempDir;

// n must not be negative: the cast to size_t would turn it into an enormous length.
std::string Sp(int n) {
  return std::string(size_t(n), ' ');
}

// Every line ends in CR LF, the last one too, because the bulletins are compared byte for byte.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

const std::string kDescription64 =
    "A description of sixty-four characters, the most a record holds!";

// A small BBS: files in areas 2, 5 and 7 (selected) and 3 (not selected),
// FileArea.dat naming areas 1 to 4 only.
struct SmallBbs {
  TempDir dir;
  std::array<uint8_t, 999> areas{};
  // Holds the context passed to the module and the env through which tests inject faults and set
  // the available memory.
  testing::TestRun run;  // dated 22 December 2026

  SmallBbs() {
    // The numbers at the right count from the header that the FileDbBuilder constructor writes,
    // which is record 0 here. With it the database has 11 records.
    FileDbBuilder db;
    db.Add({2, "ZIPPER.ZIP", 1536, 12, "A zip tool"})                   // 1
        .Add({5, "README.TXT", 1535, 0, "Read me first"})               // 2
        .Add({2, "GONE.ZIP", 4000, 900, "Deleted", 7})                  // 3: not a file entry
        .Add({3, "OTHER.ZIP", 100000, 500, "Area 3 is not selected"})   // 4
        .Add({2, "FILENAME.ARJ", 2048, 30, kDescription64})             // 5
        .Add({0, "ZERO.ZIP", 10, 800, "Area 0"})                        // 6
        .Add({1000, "BIG.ZIP", 10, 700, "Area 1000"})                   // 7
        .Add({7, "A.TXT", 0, 30, "Short"})                              // 8
        .Add({2, "FILENAME.ZIP", 1048576, 999, "Same key as the ARJ"})  // 9
        .Add({5, "LAST.ZIP", 512, 5, "The last record"});               // 10
    dir.Write("allfiles.dat", db.bytes());
    dir.Write("FileArea.dat", AreaFileBytes({"Utilities", "Games & Fun", "Graphics", "Sounds"}));
    // The array starts at 0 for area 1, hence the subtraction.
    areas[2 - 1] = areas[5 - 1] = areas[7 - 1] = 1;
  }

  // Both bulletins in dir, named as written.
  FilesJob Job(bool topFiles = true, bool fileLister = true) const {
    // The job is put together anew at each call, so a test can change the files or the areas first
    // and still get a matching job.
    FilesJob job;
    job.BbsDir = dir.path() + "/";
    job.FileDatabase = dir / "allfiles.dat";
    job.FileListPath = dir / "FILES.LST";
    job.TopFilesPath = dir / "TOP15.BBS";
    job.TopFiles = topFiles;
    job.FileLister = fileLister;
    job.Areas = areas;
    job.BbsName = "Brellan BBS";
    job.SysopName = "John Doe";
    return job;
  }
  // For tests that look at the progress bars afterwards or prepare the window and cursor
  // beforehand. The other overload draws on a screen that is thrown away.
  void Run(bool topFiles, bool fileLister, Screen& screen) {
    BuildFileBulletins(run.context, Job(topFiles, fileLister), screen);
  }
  void Run(bool topFiles = true, bool fileLister = true) {
    Screen screen;
    Run(topFiles, fileLister, screen);
  }
};

// The fixture holds nothing. The tests make their own SmallBbs, inside the loop where there is
// one, so files and faults do not carry over from case to case.
class FileBulletinsTest : public ::testing::Test {};

// title is the area number and name joined by a hyphen, as in 2-Games & Fun.
std::string AreaHeader(const std::string& title) {
  return Lines({"", Sp(23) + "**  File Area " + title + " **", "", "",
                "File Name     Size  File Description",
                "------------- ----- -----------------------------------------------------------"});
}

// The figures are passed as printed text, and megs must bring its own padding to seven characters.
// The form feed line at the end closes the block.
std::string AreaTotals(const std::string& area, const std::string& downloads,
                       const std::string& files, const std::string& megs) {
  return Lines({"", "", Sp(30) + "Totals for area: " + area,
                Sp(30) + "Total Downloads: " + downloads, Sp(30) + "Total Files    : " + files,
                Sp(30) + "Total Megs     : " + megs, "\f"});
}

// The date is the fixed one of TestRun, so the expected bytes do not depend on the day the test
// runs.
std::string ListingHead() {
  return Lines({Sp(34) + "Brellan BBS", Sp(32) + "Sysop: John Doe",
                Sp(22) + "This Listing Created On: 12/22/2026"});
}

// megs is padded to eight characters here, one more than in AreaTotals.
std::string GrandTotalsAndTrailer(const std::string& downloads, const std::string& files,
                                  const std::string& megs) {
  return Lines({Sp(29) + "Grand File Totals for:", Sp(34) + "Brellan BBS", "",
                Sp(28) + "Total System Downloads: " + downloads,
                Sp(28) + "Total System Files    : " + files,
                Sp(28) + "Total System Megs     : " + megs, "", "", Sp(38) + "Vornix v4.1\xE0",
                Sp(22) + "This Has Been Another Product Of Brellan BBS!", Sp(41) + "- by -",
                Sp(34) + "The Brellan BBS Team", Sp(43) + "&", Sp(32) + "The Vornix Contributors"});
}

std::string TopHead() {
  return Lines({
      "@CLS@",
      Sp(17) + "  @0F@Top 15 Files Downloaded From Brellan BBS",
      std::string(
          "  @1F@╒═════════════════════════════════════════════════════════════════════════╕@07@"_cp437),
      std::string(
          "  @1F@│@1E@    File     Dnlds  Size                Description @1F@                     │@07@"_cp437),
      std::string(
          "  @1F@╞═════════════════════════════════════════════════════════════════════════╡@07@"_cp437),
  });
}

std::string TopFoot() {
  return Lines({
      std::string(
          "  @1F@╘═════════════════════════════════════════════════════════════════════════╛@07@"_cp437),
      Sp(38) + "Vornix v4.1 - BBS Bulletin Generator",
      "@PAUSE@",
  });
}

// The digit in each parameter name is the width the caller must pad or cut the text to. Leaving
// out the @ codes, 13 + 5 + 5 + 2 for "K " + 47 + 1 blank make 73 columns between the side bars.
std::string TopRow(const std::string& name13, const std::string& downloads5,
                   const std::string& size5, const std::string& description47) {
  return std::string("  @1F@│@1A@"_cp437) + name13 + "@1E@" + downloads5 + "@1E@" + size5 + "K " +
         "@1A@" + description47 + std::string(" @1F@│@07@"_cp437) + "\r\n";
}

TEST_F(FileBulletinsTest, WritesListingAndTopFilesByteForByte) {
  // Sizes are rounded to whole K with halves going up: ZIPPER.ZIP with 1536 bytes shows 2K,
  // README.TXT with 1535 shows 1K and LAST.ZIP with 512 shows 1K.
  SmallBbs bbs;
  bbs.Run();

  // Area 2: equal keys "002FILENAME." put the later record (ZIP) first; area
  // 5 and 7 lie beyond FileArea.dat's last record and take its name; the
  // last record of the database (LAST.ZIP) is listed.
  std::string listing =
      ListingHead() + AreaHeader("2-Games & Fun") +
      Lines({"FILENAME.ZIP  1024K Same key as the ARJ", "FILENAME.ARJ     2K " + kDescription64,
             "ZIPPER.ZIP       2K A zip tool"}) +
      AreaTotals("2", "1041", "3", "   1.03") + AreaHeader("5-Sounds") +
      Lines({"LAST.ZIP         1K The last record", "README.TXT       1K Read me first"}) +
      AreaTotals("5", "5", "2", "   0.00") + AreaHeader("7-Sounds") +
      Lines({"A.TXT            0K Short"}) + AreaTotals("7", "30", "1", "   0.00") +
      GrandTotalsAndTrailer("1076", "6", "    1.03");
  // Area 2 holds 1536 + 2048 + 1048576 = 1052160 bytes, or 1027.5 K. With 1000 K to the meg that
  // prints as 1.03, where 1024 K would give 1.00. Its downloads are 12 + 30 + 999 = 1041, and
  // areas 5 and 7 bring the grand total to 1076.
  EXPECT_EQ(bbs.dir.Read("FILES.LST"), listing);

  // Most downloads first; of the two with 30 the earlier record first; the
  // file without downloads is not ranked; the last record is.
  std::string top =
      TopHead() + TopRow("FILENAME.ZIP ", "  999", " 1024", "Same key as the ARJ" + Sp(28)) +
      TopRow("FILENAME.ARJ ", "   30", "    2", kDescription64.substr(0, 47)) +
      TopRow("A.TXT        ", "   30", "    0", "Short" + Sp(42)) +
      TopRow("ZIPPER.ZIP   ", "   12", "    2", "A zip tool" + Sp(37)) +
      TopRow("LAST.ZIP     ", "    5", "    1", "The last record" + Sp(32)) + TopFoot();
  // GONE.ZIP with 900 downloads, ZERO.ZIP with 800, BIG.ZIP with 700 and OTHER.ZIP with 500 would
  // stand right below the first row if the scan let them through, so their absence shows that the
  // ranking keeps to file entries in selected areas.
  EXPECT_EQ(bbs.dir.Read("TOP15.BBS"), top);
}

// The totals block is written even when no area was listed, with zeros and area number 0, and
// without an area header before it.
std::string EmptyListing() {
  return ListingHead() + AreaTotals("0", "0", "0", "   0.00") +
         GrandTotalsAndTrailer("0", "0", "    0.00");
}

TEST_F(FileBulletinsTest, NothingToListGivesOneTotalsBlockForAreaZero) {
  struct Case {
    const char* what;
    bool headerOnly;  // a database of record 0 alone
    bool selectNone;
  };
  for (const Case& c :
       {Case{"no area selected", false, true}, Case{"record 0 only", true, false}}) {
    SCOPED_TRACE(c.what);
    SmallBbs bbs;
    // Replaces the database with the header record alone, so the selected areas have no files.
    if (c.headerOnly) bbs.dir.Write("allfiles.dat", FileDbBuilder().bytes());
    if (c.selectNone) bbs.areas.fill(0);
    // No area header is written, so FileArea.dat is never needed.
    bbs.dir.Write("FileArea.dat", "");
    // Reading the empty FileArea.dat would end the run with a disk read error, so completing it
    // shows that the file was left alone.
    bbs.Run();
    EXPECT_EQ(bbs.dir.Read("FILES.LST"), EmptyListing());
    EXPECT_EQ(bbs.dir.Read("TOP15.BBS"), TopHead() + TopFoot());
  }
}

TEST_F(FileBulletinsTest, TopFilesAloneLeavesTheListingAndWritingBarAlone) {
  SmallBbs bbs;
  bbs.dir.Write("FILES.LST", "yesterday's listing");
  Screen screen;
  // The window covers columns 14 to 62, 49 in all, and two rows: 10 for the reading bar and 11 for
  // the writing bar.
  screen.SetWindow(14, 10, 62, 11);
  bbs.Run(/*topFiles=*/true, /*fileLister=*/false, screen);
  EXPECT_EQ(bbs.dir.Read("FILES.LST"), "yesterday's listing");
  EXPECT_EQ(bbs.dir.Read("TOP15.BBS").substr(0, TopHead().size()), TopHead());
  EXPECT_NE(bbs.dir.Read("TOP15.BBS").find("LAST.ZIP"), std::string::npos);
  EXPECT_EQ(screen.Text(14 + 9, 10, 9), "Reading: ");
  // The whole second row must be blank, which shows that not even the label of the writing bar was
  // drawn.
  EXPECT_EQ(screen.Text(14, 11, 49), Sp(49));
}

TEST_F(FileBulletinsTest, ListingAloneLeavesTheTopFilesBulletinAlone) {
  SmallBbs bbs;
  // The old contents must survive, so a bulletin that is switched off is neither emptied nor
  // deleted.
  bbs.dir.Write("TOP15.BBS", "old");
  bbs.Run(/*topFiles=*/false, /*fileLister=*/true);
  EXPECT_EQ(bbs.dir.Read("TOP15.BBS"), "old");
  EXPECT_TRUE(bbs.dir.Exists("FILES.LST"));
}

TEST_F(FileBulletinsTest, DrawsBothBarsInTheProgressWindowAndRestoresTheCursor) {
  // Starting from both states tells restoring the cursor apart from simply showing it at the end.
  for (bool visibleBefore : {true, false}) {
    SCOPED_TRACE(visibleBefore);
    SmallBbs bbs;
    Screen screen;
    screen.SetWindow(14, 10, 62, 11);
    screen.SetCursorVisible(visibleBefore);
    bbs.Run(true, true, screen);
    EXPECT_EQ(screen.cursorVisible(), visibleBefore);

    // Label at column 10 of the window; the cells follow ": ".
    const int left = 14 + 9;
    EXPECT_EQ(screen.Text(left, 10, 9), "Reading: ");
    EXPECT_EQ(screen.Text(left, 11, 9), "Writing: ");
    EXPECT_EQ(screen.At(left, 10).attr, 0x70);
    // 11 records in 9 passes (record 3 is read in the pass of record 4):
    // pass w fills cell round(w * 20 / 11) alone, so the cells passed over
    // stay empty (bright white) and the bar ends at cell 16.
    std::string filled;
    for (int cell = 1; cell <= 20; ++cell) {
      // The label with its colon and blank takes 9 columns from left, so cell 1 lies at left + 9.
      const ScreenCell& c = screen.At(left + 8 + cell, 10);
      EXPECT_EQ(c.ch, 0xB1);
      // A question mark stands for any other attribute, so an unexpected colour makes the
      // comparison below fail visibly.
      filled += c.attr == 0x70 ? '#' : c.attr == 0x7F ? '.' : '?';
    }
    // Passes 1 to 9 give cells 2, 4, 5, 7, 9, 11, 13, 15 and 16; for example 3 * 20 / 11 = 5.45
    // gives 5 and 8 * 20 / 11 = 14.55 gives 15.
    EXPECT_EQ(filled, ".#.##.#.#.#.#.##....");
    // Six files written: cell round(k * 20 / 6) for the k-th, ending at 20.
    std::string written;
    for (int cell = 1; cell <= 20; ++cell) {
      written += screen.At(left + 8 + cell, 11).attr == 0x70 ? '#' : '.';
    }
    // The six files give cells 3, 7, 10, 13, 17 and 20.
    EXPECT_EQ(written, "..#...#..#..#...#..#");
  }
}

TEST_F(FileBulletinsTest, ShortOfMemoryTheScanEndsAndShowsItsWalkCount) {
  SmallBbs bbs;
  // One below the limit: with 999 the scan stops, and with 1000 further down it runs.
  bbs.run.env.SetAvailableMemory(999);
  Screen screen;
  screen.SetWindow(14, 10, 62, 11);
  bbs.Run(true, true, screen);
  // Stopped before its first pass: walk count 0 right after the empty bar.
  EXPECT_EQ(screen.Text(14 + 9 + 29, 10, 2), "0 ");
  // Running short of memory is not an error. The bulletins are still written, as if no files had
  // been found.
  EXPECT_EQ(bbs.dir.Read("FILES.LST"), EmptyListing());
  EXPECT_EQ(bbs.dir.Read("TOP15.BBS"), TopHead() + TopFoot());

  bbs.run.env.SetAvailableMemory(1000);
  bbs.Run();
  EXPECT_NE(bbs.dir.Read("FILES.LST"), EmptyListing());
}

// Gives the code of the IoError that ended the run, or 0 if it finished. Other exceptions pass
// through and fail the test.
int ErrorOf(SmallBbs& bbs, bool topFiles = true, bool fileLister = true) {
  try {
    bbs.Run(topFiles, fileLister);
  } catch (const IoError& e) {
    return e.code();
  }
  return 0;
}

TEST_F(FileBulletinsTest, FailedFileOperationsStopWithARunTimeError) {
  {
    SCOPED_TRACE("no allfiles.dat");
    SmallBbs bbs;
    std::remove((bbs.dir / "allfiles.dat").c_str());
    EXPECT_EQ(ErrorOf(bbs), dos_error::kFileNotFound);
    // The second call leaves the listing out, so the scan made for the top files alone must report
    // the same error.
    EXPECT_EQ(ErrorOf(bbs, true, false), dos_error::kFileNotFound);
  }
  {
    SCOPED_TRACE("allfiles.dat without a record");
    SmallBbs bbs;
    // Too short for one record: the file opens, but reading the first record fails, hence a read
    // error and not a missing file.
    bbs.dir.Write("allfiles.dat", std::string(296, 'x'));
    EXPECT_EQ(ErrorOf(bbs), dos_error::kDiskRead);
    EXPECT_EQ(ErrorOf(bbs, true, false), dos_error::kDiskRead);
  }
  {
    SCOPED_TRACE("no FileArea.dat when an area header is written");
    SmallBbs bbs;
    std::remove((bbs.dir / "FileArea.dat").c_str());
    EXPECT_EQ(ErrorOf(bbs), dos_error::kFileNotFound);
    EXPECT_EQ(ErrorOf(bbs, true, false), 0);  // the top files need no area names
  }
  {
    SCOPED_TRACE("FileArea.dat without a record");
    SmallBbs bbs;
    bbs.dir.Write("FileArea.dat", std::string(302, 'x'));
    EXPECT_EQ(ErrorOf(bbs), dos_error::kDiskRead);
  }
  for (const char* bulletin : {"FILES.LST", "TOP15.BBS"}) {
    SCOPED_TRACE(std::string("a full disk under ") + bulletin);
    SmallBbs bbs;
    // The fault hits the first write to the named bulletin, so each turn of the loop tests the
    // error path of one output file.
    bbs.run.env.InjectFault(FileOp::kWrite, 1, dos_error::kDiskWrite, bulletin);
    EXPECT_EQ(ErrorOf(bbs), dos_error::kDiskWrite);
  }
  {
    SCOPED_TRACE("the listing's directory is missing");
    SmallBbs bbs;
    Screen screen;
    try {
      // Built by hand rather than through Run, because the listing path has to point into a
      // directory that does not exist.
      FilesJob job = bbs.Job();
      job.FileListPath = bbs.dir / "NO/FILES.LST";
      job.BbsName = "B";
      job.SysopName = "S";
      BuildFileBulletins(bbs.run.context, job, screen);
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      // A missing directory has its own code, unlike the missing files above, which give
      // kFileNotFound.
      EXPECT_EQ(e.code(), dos_error::kPathNotFound);
    }
  }
}

// The listing reads the area names once, for all its area blocks, and reads
// allfiles.dat once: a second open of FileArea.dat or a read of the database
// beyond the scan's would meet a fault, and none is met.
TEST_F(FileBulletinsTest, AreaNamesAndTheDatabaseAreReadOnce) {
  SmallBbs bbs;
  // The listing has three area headers, for areas 2, 5 and 7. If each opened the file for its
  // name, the second would meet this fault.
  bbs.run.env.InjectFault(FileOp::kOpen, 2, dos_error::kAccessDenied, "FileArea.dat");
  bbs.Run(false, true);
  // A fault still pending was not reached, so there was no second open.
  EXPECT_TRUE(bbs.run.env.FaultsPending());
  EXPECT_NE(bbs.dir.Read("FILES.LST").find("7-Sounds"), std::string::npos);

  SmallBbs once;
  once.run.env.InjectFault(FileOp::kRead, 1, dos_error::kDiskRead, "allfiles.dat");
  // This half shows that a fault on the database does end the run; without it, the pending fault
  // below would prove little.
  EXPECT_THROW(once.Run(false, true), IoError);  // the scan's one read
  SmallBbs twice;
  twice.run.env.InjectFault(FileOp::kRead, 2, dos_error::kDiskRead, "allfiles.dat");
  twice.Run(false, true);
  EXPECT_TRUE(twice.run.env.FaultsPending());
}

TEST_F(FileBulletinsTest, NamesAreMatchedIgnoringCase) {
  SmallBbs bbs;
  Screen screen;
  FilesJob job = bbs.Job();
  // The files were written as allfiles.dat and FileArea.dat with forward slashes, while this job
  // uses backslashes and capitals. BbsDir keeps its closing separator.
  job.BbsDir = bbs.dir.path() + "\\";
  job.FileDatabase = bbs.dir.path() + "\\ALLFILES.DAT";
  job.FileListPath = bbs.dir.path() + "\\FILES.LST";
  job.TopFilesPath = bbs.dir.path() + "\\TOP15.BBS";
  BuildFileBulletins(bbs.run.context, job, screen);
  // The area name can come only from FileArea.dat, so finding it shows that this file was found
  // too.
  EXPECT_NE(bbs.dir.Read("FILES.LST").find("2-Games & Fun"), std::string::npos);
}

}  // namespace
}  // namespace vornix::files
