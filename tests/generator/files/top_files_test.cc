// The top files table and its bulletin rows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "generator/files/file_record.h"
#include "generator/files/top_files_bulletin.h"
#include "generator/files/top_files_table.h"
#include "platform/line_sink.h"

namespace vornix::files {
namespace {

TEST(TopFilesTableTest, KeepsSixteenSlotsMostDownloadsFirstEarlierAheadOnTies) {
  TopFileTable table;
  ClearTopFiles(table);
  // Twenty files offered in file order; counts with ties, zeros and values
  // above 32767 (compared unsigned).
  const std::vector<uint16_t> counts = {5, 0, 40000, 7, 7, 1, 0, 65535, 3, 7,
                                        2, 9, 9,     4, 8, 6, 1, 12,    7, 30};
  // Records are numbered from 2, since Record 0 stands for an empty slot in these tests.
  for (size_t i = 0; i < counts.size(); ++i) OfferTopFile(table, counts[i], uint32_t(i + 2));

  // Expected: a stable sort by count, largest first, zeros left out, 16 kept.
  std::vector<TopFileSlot> expected;
  // Falling counts outside and file order inside give the stable order: the four files with 7
  // downloads come as records 5, 6, 11 and 20.
  for (int count = 65535; count >= 1; --count) {
    for (size_t i = 0; i < counts.size(); ++i) {
      if (counts[i] == count) expected.push_back({uint16_t(count), uint32_t(i + 2)});
    }
  }
  // 18 of the 20 counts are not zero, so the two files with one download drop out.
  expected.resize(kTopFileSlots);
  EXPECT_EQ(std::vector<TopFileSlot>(table.begin(), table.end()), expected);

  // Clearing a full table must reset every slot, not only the first.
  ClearTopFiles(table);
  for (const TopFileSlot& slot : table) EXPECT_EQ(slot, TopFileSlot{});
}

TEST(TopFilesTableTest, FilesWithoutDownloadsNeverEnter) {
  TopFileTable table;
  ClearTopFiles(table);
  OfferTopFile(table, 0, 2);
  OfferTopFile(table, 0, 3);
  EXPECT_EQ(table[0].Record, 0u);
  // The refused offers must not use up a slot: the first file with a download lands in slot 0.
  OfferTopFile(table, 1, 4);
  EXPECT_EQ(table[0], (TopFileSlot{1, 4}));
  EXPECT_EQ(table[1].Record, 0u);
}

// One bulletin row around its inner text. The bar is a single byte in code page 437, so bytes and
// columns agree once the display codes are taken out.
std::string Row(const std::string& inner) {
  return std::string("  @1F@│@1A@"_cp437) + inner + std::string(" @1F@│@07@"_cp437) + "\r\n";
}

TEST(TopFilesWriterTest, ShowsFifteenRowsCutAndPaddedFromTheRecordsReadAgain) {
  std::map<uint32_t, FileRecord> records;
  TopFileTable table;
  ClearTopFiles(table);
  // The counts rise with n, so each file offered goes to the top. Of these 18 files the table
  // keeps 19 down to 4, and the bulletin shows 19 down to 5.
  for (uint32_t n = 2; n <= 19; ++n) {
    FileRecord r;
    r.FileName.Set("F" + std::to_string(n) + ".ZIP");
    r.FileBytes = int32_t(n) * 1024;
    r.FileDownloads = uint16_t(100 + n);
    r.FileDescription.Set("Description " + std::to_string(n));
    records[n] = r;
    OfferTopFile(table, r.FileDownloads, n);
  }
  // The two extremes of the description and name columns.
  records[19].FileName.Set("TWELVECHARS.");
  // The table was filled before these changes and holds only counts and record numbers, so the new
  // texts can reach the bulletin only through the read callback.
  records[19].FileDescription.Set(std::string(64, 'd'));
  records[18].FileDescription.Set("");
  std::vector<uint32_t> read;
  StringSink sink;
  WriteTopFilesBulletin(sink, "X", table, [&](uint32_t n) {
    read.push_back(n);
    return records.at(n);
  });

  // Each shown record is read once, in the order of the rows; record 4 in the sixteenth slot is
  // not read.
  EXPECT_EQ(read, (std::vector<uint32_t>{19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5}));
  const std::string& text = sink.text();
  size_t first = text.find(Row("TWELVECHARS. @1E@  119@1E@   19K @1A@" + std::string(47, 'd')));
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(text.find(Row("F18.ZIP      @1E@  118@1E@   18K @1A@" + std::string(47, ' '))),
            std::string::npos);
  EXPECT_NE(
      text.find(Row("F5.ZIP       @1E@  105@1E@    5K @1A@Description 5" + std::string(34, ' '))),
      std::string::npos);
  EXPECT_EQ(text.find("F4.ZIP"), std::string::npos);
  // Every row ends with the right bar in column 77 (display codes not counted).
  size_t rows = 0;
  // A row holds "@1A@" twice, before the name and before the description. Setting at to the end of
  // the line makes each row count once.
  for (size_t at = text.find("@1A@"); at != std::string::npos; at = text.find("@1A@", at + 1)) {
    size_t end = text.find("\r\n", at);
    std::string line = text.substr(text.rfind("\n", at) + 1, end - text.rfind("\n", at) - 1);
    std::string visible;
    for (size_t i = 0; i < line.size(); ++i) {
      // An '@' with another three places on is a display code: all four characters are skipped.
      // What remains is 2 spaces, a bar, 72 columns of name, count, size and description, a space
      // and a bar: 77.
      if (line[i] == '@' && i + 3 < line.size() && line[i + 3] == '@') {
        i += 3;
        continue;
      }
      visible += line[i];
    }
    EXPECT_EQ(visible.size(), 77u) << line;
    at = end;
    ++rows;
  }
  EXPECT_EQ(rows, 15u);
}

// File names and descriptions come from the uploaders: they can act neither
// as display codes nor as terminal controls, and the row keeps its width.
TEST(TopFilesWriterTest, NamesAndDescriptionsCannotActAsCodesOrControls) {
  TopFileTable table;
  ClearTopFiles(table);
  FileRecord r;
  r.FileName.Set("@CLS@.ZIP");
  r.FileDownloads = 5;
  r.FileBytes = 1024;
  // Cut at 47 characters; a code inside the cut text is defused.
  r.FileDescription.Set("\x1b[2J@PAUSE@ " + std::string(30, 'd') + "@1F@ cut here");
  OfferTopFile(table, r.FileDownloads, 1);
  FileRecord cut;
  cut.FileName.Set("NAME@1F@.ZIP");
  cut.FileDownloads = 4;
  cut.FileDescription.Set("ok @ ok");
  OfferTopFile(table, cut.FileDownloads, 2);
  StringSink sink;
  WriteTopFilesBulletin(sink, "X", table, [&](uint32_t n) { return n == 1 ? r : cut; });
  const std::string& text = sink.text();
  // Replacement is one character for one, which keeps the columns: the escape byte becomes a space
  // and the '@' that opens a code becomes '?'. The closing '@' may stay, as may the lone one in
  // "ok @ ok".
  EXPECT_NE(text.find(Row("?CLS@.ZIP    @1E@    5@1E@    1K @1A@ [2J?PAUSE@ " +
                          std::string(30, 'd') + "?1F@ ")),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(Row("NAME?1F@.ZIP @1E@    4@1E@    0K @1A@ok @ ok" + std::string(40, ' '))),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST(TopFilesWriterTest, TitleIsCentredWithItsDisplayCodes) {
  TopFileTable table;
  ClearTopFiles(table);
  StringSink sink;
  std::string name(30, 'N');
  // With an empty table no record may be read: the callback throws, which would fail the test.
  WriteTopFilesBulletin(sink, name, table, [](uint32_t) -> FileRecord { throw 1; });
  // 35 + 30 characters: right-aligned in 40 + 32.
  std::string title = "  @0F@Top 15 Files Downloaded From " + name;
  // The display code counts towards the centring: 72 - 65 leaves 7 spaces. The first 7 of the
  // compared length are "@CLS@\r\n", the last 2 the title's own line end.
  EXPECT_EQ(sink.text().substr(0, 7 + 72 + 2), "@CLS@\r\n" + std::string(7, ' ') + title + "\r\n");
}

}  // namespace
}  // namespace vornix::files
