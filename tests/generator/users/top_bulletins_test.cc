// The top uploaders/downloaders and top callers/message writers bulletins,
// byte for byte, from hand-filled tables.
#include <gtest/gtest.h>

#include "common/cp437.h"
#include "generator/users/top_callers_bulletin.h"
#include "generator/users/top_updn_bulletin.h"

namespace vornix::users {
namespace {

// Fills one count and both KB totals. The tests store these entries straight into Slots, bypassing
// AdmitEntry, so Minimum and MinimumSlot are not kept up to date here.
RankEntry Entry(std::string_view name, RankKey key, uint16_t count, int32_t uploadKB = 0,
                int32_t downloadKB = 0) {
  RankEntry entry;
  entry.Name.Set(name);
  entry.Counts[key] = count;
  entry.UploadKB = uploadKB;
  entry.DownloadKB = downloadKB;
  return entry;
}

// Ends every line with CR LF, the last one included. The text is copied into the result, so the
// views need to last only for the call.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// The bulletins as their files hold them.
std::string TopUpDnText(const RankTable& uploads, const RankTable& downloads, int n) {
  // The sink collects the output in memory, so the comparison covers each byte, line ends
  // included.
  StringSink sink;
  WriteTopUpDnBulletin(sink, uploads, downloads, n);
  return sink.text();
}
std::string TopCallersText(const RankTable& calls, const RankTable& messages, int n) {
  StringSink sink;
  WriteTopCallersBulletin(sink, calls, messages, n);
  return sink.text();
}

TEST(TopUpDnBulletinTest, ByteForByte) {
  RankTable uploads = EmptyRankTable(4, kByUploads);
  RankTable downloads = EmptyRankTable(4, kByDownloads);
  // 256 KB is 0.25 MB: the half rounds away from zero, also when negative.
  uploads.Slots[0] = Entry("ALICE", kByUploads, 12, 256);
  // 123456789 / 1024 is 120563.27, shown as 120563.3. With the five-digit count it needs 13
  // characters where the heading allows 10, so this row runs three columns wide instead of losing
  // digits.
  uploads.Slots[1] = Entry("CAROL", kByUploads, 65535, 123456789);
  // The name is exactly 25 characters and fills its column without padding. 52 KB is 0.0508 MB and
  // rounds up to 0.1, while ERIN's 51 KB is 0.0498 MB and rounds down to 0.0.
  uploads.Slots[2] = Entry("BARTHOLOMEW Q. WINTERBOTT", kByUploads, 3, 52);
  downloads.Slots[0] = Entry("BOB", kByDownloads, 7, 0, 1536);
  downloads.Slots[1] = Entry("DAVE", kByDownloads, 1, 0, -256);
  downloads.Slots[2] = Entry("ERIN", kByDownloads, 1, 0, 51);

  // Rows follow slot order: ALICE's 12 stays above CAROL's 65535, so sorting has to happen before
  // the writer is called. Slot 3 is empty in both tables and still gives a row, with a blank name
  // and zeros. The heading says 10 even though four rows are asked for.
  const std::string expected = Lines({
      "@CLS@",
      " @1F@╒═════════════════════════╤══════════╤═════════════════════════╤══════════╕@07@"_cp437,
      " @1F@│     Top 10 Uploaders    │Uls   Meg │    Top 10 Downloaders   │Dls   Meg │@07@"_cp437,
      " @1F@╞═════════════════════════╪══════════╪═════════════════════════╪══════════╡@07@"_cp437,
      " @1F@│@1A@ALICE                    @1F@│@1E@  12@1E@   0.3@1F@│@1A@BOB                      @1F@│@1E@   7@1E@   1.5@1F@│@07@"_cp437,
      " @1F@│@1A@CAROL                    @1F@│@1E@65535@1E@120563.3@1F@│@1A@DAVE                     @1F@│@1E@   1@1E@  -0.3@1F@│@07@"_cp437,
      " @1F@│@1A@BARTHOLOMEW Q. WINTERBOTT@1F@│@1E@   3@1E@   0.1@1F@│@1A@ERIN                     @1F@│@1E@   1@1E@   0.0@1F@│@07@"_cp437,
      " @1F@│@1A@                         @1F@│@1E@   0@1E@   0.0@1F@│@1A@                         @1F@│@1E@   0@1E@   0.0@1F@│@07@"_cp437,
      " @1F@└─────────────────────────┴──────────┴─────────────────────────┴──────────┘@07@"_cp437,
      "                                      Vornix v4.1 - BBS Bulletin Generator",
      "@PAUSE@",
  });
  EXPECT_EQ(TopUpDnText(uploads, downloads, 4), expected);
}

TEST(TopCallersBulletinTest, ByteForByte) {
  RankTable calls = EmptyRankTable(3, kByCalls);
  RankTable messages = EmptyRankTable(3, kByMessages);
  // 65535 is the largest count a uint16_t holds, and its five digits still fit the column here.
  calls.Slots[0] = Entry("ALICE", kByCalls, 65535);
  calls.Slots[1] = Entry("BARTHOLOMEW Q. WINTERBOTT", kByCalls, 40000);
  messages.Slots[0] = Entry("BOB", kByMessages, 300);
  messages.Slots[1] = Entry("CAROL", kByMessages, 300);
  messages.Slots[2] = Entry("DAVE", kByMessages, 1);

  // The calls table has only two users, so its third row is numbered and shows a blank name with 0
  // beside DAVE. BOB and CAROL tie at 300 and keep their slot order.
  const std::string expected = Lines({
      "@CLS@",
      "@1F@╒══════════════════════════════════════╤══════════════════════════════════════╕"_cp437,
      "@1F@│@1E@ Top 10 Callers           Times Called@1F@│@1E@ Top 10 Message Writers    Number Msgs@1F@│"_cp437,
      "@1F@╞══════════════════════════════════════╪══════════════════════════════════════╡"_cp437,
      "@1F@│  1. @1A@ALICE                      65535 @1F@│  1. @1A@BOB                          300 @1F@│"_cp437,
      "@1F@│  2. @1A@BARTHOLOMEW Q. WINTERBOTT  40000 @1F@│  2. @1A@CAROL                        300 @1F@│"_cp437,
      "@1F@│  3. @1A@                               0 @1F@│  3. @1A@DAVE                           1 @1F@│"_cp437,
      "@1F@╘══════════════════════════════════════╧══════════════════════════════════════╛@07@"_cp437,
      "                                      Vornix v4.1 - BBS Bulletin Generator",
      "@PAUSE@",
  });
  EXPECT_EQ(TopCallersText(calls, messages, 3), expected);
}

// User names come from the callers: in the bulletins they can act neither as
// display codes nor as terminal controls, and the columns stay.
TEST(TopBulletinsTest, UserNamesCannotActAsCodesOrControls) {
  RankTable uploads = EmptyRankTable(2, kByUploads);
  RankTable downloads = EmptyRankTable(2, kByDownloads);
  // Replacing the first '@' with '?' is enough to break the code; the second one stays, and the
  // name keeps its length, so the padding still comes to 25 columns.
  uploads.Slots[0] = Entry("@CLS@", kByUploads, 1);
  // 25 characters: the bulletin's "@1F@" right after it would close "@PAUSE".
  uploads.Slots[1] = Entry("ABCDEFGHIJKLMNOPQRS@PAUSE", kByUploads, 1);
  // A lone '@' followed by blanks forms no code, so this name is expected unchanged.
  downloads.Slots[0] = Entry("BOB@HOME", kByDownloads, 1);
  // The escape byte becomes a blank and the rest of the sequence prints as plain text, one column
  // for each byte.
  downloads.Slots[1] = Entry("\x1b[2JX", kByDownloads, 1);
  const std::string updn = TopUpDnText(uploads, downloads, 2);
  EXPECT_NE(updn.find("@1A@?CLS@                    @1F@"), std::string::npos) << updn;
  EXPECT_NE(updn.find("@1A@ABCDEFGHIJKLMNOPQRS?PAUSE@1F@"), std::string::npos) << updn;
  EXPECT_NE(updn.find("@1A@BOB@HOME                 @1F@"), std::string::npos) << updn;
  EXPECT_NE(updn.find("@1A@ [2JX                    @1F@"), std::string::npos) << updn;
  // Searches the whole bulletin, as the row check above would miss an escape byte written
  // elsewhere.
  EXPECT_EQ(updn.find('\x1b'), std::string::npos);

  RankTable calls = EmptyRankTable(1, kByCalls);
  RankTable messages = EmptyRankTable(1, kByMessages);
  // 22 letters and "@07" make 25 characters, again with no padding. Here blanks follow the name
  // where the other bulletin has a colour code, so the '@' may stay.
  calls.Slots[0] = Entry("ABCDEFGHIJKLMNOPQRSTUV@07", kByCalls, 65535);
  // Both rules apply to one name: the leading '@' turns into '?' and the bell byte into a blank.
  messages.Slots[0] = Entry("@PAUSE@\x07", kByMessages, 3);
  const std::string top = TopCallersText(calls, messages, 1);
  // Followed by the count's blanks, a trailing "@07" opens nothing.
  EXPECT_NE(top.find("@1A@ABCDEFGHIJKLMNOPQRSTUV@07  65535 @1F@"), std::string::npos) << top;
  EXPECT_NE(top.find("@1A@?PAUSE@                        3 @1F@"), std::string::npos) << top;
}

}  // namespace
}  // namespace vornix::users
