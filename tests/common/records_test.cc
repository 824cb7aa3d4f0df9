// Configuration records: byte layout, round trips, node statistics operations.
#include <gtest/gtest.h>

#include <random>

#include "common/bytes.h"
#include "common/config_record.h"
#include "common/node_stats.h"
#include "common/search_data.h"

namespace vornix {
namespace {

// A fixed seed gives the same bytes in each run, so a failure can be repeated.
std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = uint8_t(rng());
  return v;
}

// Random input brings in length bytes above a text's capacity, leftovers behind short texts and
// flags other than 0 and 1. Decode must keep them all as stored, since a head that is loaded and
// saved without edits has to come out byte for byte the same.
TEST(ConfigRecordTest, RoundTripsEveryByteIncludingTailsAndReservedFields) {
  for (unsigned seed = 1; seed <= 5; ++seed) {
    auto bytes = RandomBytes(2497, seed);
    auto encoded = ConfigRecord::Decode(bytes).Encode();
    EXPECT_EQ(std::vector<uint8_t>(encoded.begin(), encoded.end()), bytes);
  }
}

// Builds the file image by hand and reads it through the fields, so Decode is checked without help
// from Encode. Texts carry their length in the first byte. Array indexes are one below the numbers
// users see: area 999 is AreasToProcess[998], at byte 540 + 998 = 1538.
TEST(ConfigRecordTest, FieldsSitAtTheirOffsets) {
  std::vector<uint8_t> bytes(2497, 0);
  PutU16(&bytes[0], 1034);
  bytes[2] = 1;          // FileLister
  bytes[12] = 1;         // BackupLogs
  bytes[18] = 7;         // DaysToTrim
  bytes[285] = 1;        // node 1
  bytes[539 + 255] = 1;  // node 255 is the last node entry
  bytes[540] = 1;        // area 1
  bytes[1538] = 1;       // area 999
  bytes[25] = 3;         // first exclude name "BOB"
  bytes[26] = 'B';
  bytes[27] = 'O';
  bytes[28] = 'B';
  bytes[2089] = 4;  // BbsDir "C:\B"
  std::memcpy(&bytes[2090], "C:\\B", 4);
  ConfigRecord r = ConfigRecord::Decode(bytes);
  EXPECT_EQ(r.Version, kConfigVersion);
  EXPECT_TRUE(IsSet(r.FileLister));
  EXPECT_TRUE(IsSet(r.BackupLogs));
  EXPECT_FALSE(IsSet(r.TopFiles));
  EXPECT_EQ(r.DaysToTrim, 7);
  EXPECT_TRUE(IsSet(r.NodesToProcess[0]));
  EXPECT_TRUE(IsSet(r.AreasToProcess[0]));
  EXPECT_TRUE(IsSet(r.AreasToProcess[998]));
  EXPECT_EQ(r.ExcludeNames[0].str(), "BOB");
  EXPECT_EQ(r.BbsDir.str(), "C:\\B");
}

// Node records follow the head without gaps, at 3697 + (node - 1) * 220; node 16 gives 3697 + 3300
// = 6997. From node 134 on the offset exceeds 32767, so it does not fit a signed 16-bit number.
TEST(ConfigLayoutTest, NodeRecordOffsets) {
  EXPECT_EQ(NodeStatsOffset(1), 3697);
  EXPECT_EQ(NodeStatsOffset(2), 3917);
  EXPECT_EQ(NodeStatsOffset(16), 6997);
  EXPECT_EQ(NodeStatsOffset(134), 32957);
  EXPECT_EQ(NodeStatsOffset(255), 59577);
  EXPECT_EQ(kConfigHeadSize, 3697u);
}

// The random round trip alone would pass if two tables were swapped in both directions, so the
// second half places texts at literal offsets.
TEST(SearchDataTest, RoundTripsAndPlacesTables) {
  auto bytes = RandomBytes(1200, 9);
  auto encoded = SearchData::Decode(bytes).Encode();
  EXPECT_EQ(std::vector<uint8_t>(encoded.begin(), encoded.end()), bytes);

  std::vector<uint8_t> zero(1200, 0);
  // The numbers in these notes count from 1, the arrays from 0: the fifth output is BaudOutput[4],
  // at 161 + 4 * 8 = 193.
  zero[161 + 8 * 4] = 5;  // BaudOutput[5]
  std::memcpy(&zero[161 + 8 * 4 + 1], "28800", 5);
  // The last of 17 entries, at 809 + 16 * 23 = 1177; its 23 bytes end exactly at 1200.
  zero[809 + 23 * 16] = 2;  // ActivityOutput[17]
  zero[809 + 23 * 16 + 1] = 'O';
  zero[809 + 23 * 16 + 2] = 'K';
  SearchData s = SearchData::Decode(zero);
  EXPECT_EQ(s.BaudOutput[4].str(), "28800");
  EXPECT_EQ(s.ActivityOutput[16].str(), "OK");
}

// The stored length and the usable length are kept apart: str() stops at the capacity of 5, so it
// does not read past the field, while Encode returns the stored 200. After Set the field encodes
// as 2, X, Y, C, D, E.
TEST(TextFieldTest, LengthAboveCapacityReadsAsCapacity) {
  uint8_t raw[6] = {200, 'A', 'B', 'C', 'D', 'E'};
  Text<5> t;
  t.Decode(raw);
  EXPECT_EQ(t.str(), "ABCDE");
  uint8_t back[6];
  t.Encode(back);
  EXPECT_EQ(back[0], 200);  // kept as stored
  t.Set("XY");
  EXPECT_EQ(t.str(), "XY");
  t.Encode(back);
  EXPECT_EQ(back[3], 'C');  // the tail behind the text stays
}

// A span shorter than a record is accepted, and the bytes it lacks count as zero.
TEST(NodeStatsTest, RoundTripsAndShortReadsAreZero) {
  auto bytes = RandomBytes(220, 3);
  auto encoded = NodeStats::Decode(bytes).Encode();
  EXPECT_EQ(std::vector<uint8_t>(encoded.begin(), encoded.end()), bytes);
  NodeStats part = NodeStats::Decode(std::span<const uint8_t>(bytes.data(), 6));
  EXPECT_EQ(part.SinceStamp, GetI32(bytes.data()));
  // Only the two low bytes of LastStamp are present, and the upper half reads as zero.
  EXPECT_EQ(part.LastStamp, int32_t(bytes[4] | (bytes[5] << 8)));
  EXPECT_EQ(part.ActivityCount[16], 0);
}

// Each field is a 32-bit number: two stamps, three arrays of 5 for baud, three of 7 for protocols
// and 17 activity counts. That is 55 numbers, or 220 bytes. Setting the first element of each
// array shows where it begins.
TEST(NodeStatsTest, FieldOffsets) {
  NodeStats r;
  r.SinceStamp = 1;
  r.LastStamp = 2;
  r.BaudCalls[0] = 3;
  r.BaudCps[0] = 4;
  r.BaudCpsCount[0] = 5;
  r.ProtocolUses[0] = 6;
  r.ProtocolCps[0] = 7;
  r.ProtocolCpsCount[0] = 8;
  r.ActivityCount[16] = 9;
  auto b = r.Encode();
  EXPECT_EQ(GetI32(&b[0]), 1);
  EXPECT_EQ(GetI32(&b[4]), 2);
  EXPECT_EQ(GetI32(&b[8]), 3);
  EXPECT_EQ(GetI32(&b[28]), 4);
  EXPECT_EQ(GetI32(&b[48]), 5);
  EXPECT_EQ(GetI32(&b[68]), 6);
  EXPECT_EQ(GetI32(&b[96]), 7);
  EXPECT_EQ(GetI32(&b[124]), 8);
  EXPECT_EQ(GetI32(&b[216]), 9);
  // Clearing resets the two stamps as well as the counters.
  ClearNodeStats(r);
  auto z = r.Encode();
  EXPECT_EQ(std::vector<uint8_t>(z.begin(), z.end()), std::vector<uint8_t>(220, 0));
}

// Turns summed speeds into averages by integer division: 5000 / 3 gives 1666 and 10 / 4 gives 2. A
// count of 0 must skip the division. The sums are overwritten, so a second call would divide the
// averages again.
TEST(NodeStatsTest, FinishDayAveragesDropsRemainders) {
  NodeStats r;
  r.BaudCps[1] = 5000;
  r.BaudCpsCount[1] = 3;
  r.BaudCps[2] = 77;  // count 0: unchanged
  r.ProtocolCps[6] = 10;
  r.ProtocolCpsCount[6] = 4;
  FinishDayAverages(r);
  EXPECT_EQ(r.BaudCps[1], 1666);
  EXPECT_EQ(r.BaudCps[2], 77);
  EXPECT_EQ(r.ProtocolCps[6], 2);
}

// Sets one element in each array and leaves the others at zero, so the merge tests also cover
// entries whose combined count is 0 and must not be divided.
NodeStats Sample() {
  NodeStats r;
  r.SinceStamp = 1000;
  r.LastStamp = 5000;
  r.BaudCalls[0] = 10;
  r.BaudCps[0] = 1600;
  r.BaudCpsCount[0] = 4;
  r.ProtocolUses[6] = 3;
  r.ProtocolCps[6] = 1500;
  r.ProtocolCpsCount[6] = 3;
  r.ActivityCount[5] = 2;
  return r;
}

// The stamps match, so only the counters could change anything. A source count of 0 carries no
// weight: (1600 * 4 + 0) / 4 is still 1600.
TEST(NodeStatsTest, MergingAnEmptyNewCallsRecordChangesNothing) {
  NodeStats target = Sample();
  NodeStats source;
  source.SinceStamp = target.SinceStamp;
  source.LastStamp = target.LastStamp;
  NodeStats before = target;
  MergeNodeStats(source, target);
  EXPECT_EQ(target, before);
}

// A SinceStamp of 0 means not set, so the source's 1000 replaces it; a plain minimum would keep 0.
TEST(NodeStatsTest, MergingIntoAFreshRecordGivesTheSource) {
  NodeStats source = Sample();
  NodeStats target;
  MergeNodeStats(source, target);
  EXPECT_EQ(target, source);
}

TEST(NodeStatsTest, MergeKeepsLaterLastAndEarlierSetSince) {
  NodeStats target = Sample();
  NodeStats source;
  source.SinceStamp = 0;
  source.LastStamp = 0;
  MergeNodeStats(source, target);
  EXPECT_EQ(target.SinceStamp, 1000);
  EXPECT_EQ(target.LastStamp, 5000);

  source.SinceStamp = 500;
  source.LastStamp = 9000;
  MergeNodeStats(source, target);
  EXPECT_EQ(target.SinceStamp, 500);
  EXPECT_EQ(target.LastStamp, 9000);

  // The same rule from the other side: an unset start in the target takes the source's 700.
  NodeStats fresh;
  source.SinceStamp = 700;
  MergeNodeStats(source, fresh);
  EXPECT_EQ(fresh.SinceStamp, 700);
}

// Stamps are ordered by time: those of 2044 and later (top bit set) come
// after those of 2043.
TEST(NodeStatsTest, MergeOrdersStampsOf2044AndLaterAfterEarlierOnes) {
  const PackedStamp y2043 = PackStamp({2043, 12, 31, 23, 59, 0});
  const PackedStamp y2044 = PackStamp({2044, 1, 1, 0, 1, 0});
  // 2107 is the last year the seven year bits can hold: 1980 + 127.
  const PackedStamp y2107 = PackStamp({2107, 12, 31, 23, 59, 0});
  struct Case {
    const char* what;
    PackedStamp sourceSince, sourceLast, targetSince, targetLast;
    PackedStamp since, last;
  };
  // Compared as signed numbers, 2044 would come before 2043. In the last case the zeros must be
  // ignored: signed, 0 would win as the later call, and unsigned, as the earlier start.
  const Case cases[] = {
      {"a 2044 call after a 2043 history", y2044, y2044, y2043, y2043, y2043, y2044},
      {"a 2043 call into a 2044 history", y2043, y2043, y2044, y2044, y2043, y2044},
      {"2107 is later than 2044", y2107, y2107, y2044, y2044, y2044, y2107},
      {"a source without calls", 0, 0, y2044, y2107, y2044, y2107},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NodeStats source, target;
    source.SinceStamp = c.sourceSince;
    source.LastStamp = c.sourceLast;
    target.SinceStamp = c.targetSince;
    target.LastStamp = c.targetLast;
    MergeNodeStats(source, target);
    EXPECT_EQ(target.SinceStamp, c.since);
    EXPECT_EQ(target.LastStamp, c.last);
  }
}

// Calls, uses and activity counts simply add up, while speeds are weighted by their own counts.
// Baud gives (6400 + 4000) / 6 = 1733 with the remainder dropped, where a plain mean of 1600 and
// 2000 would give 1800. The protocol gives 5500 / 4 = 1375.
TEST(NodeStatsTest, MergeWeightsAveragesByCounts) {
  NodeStats target = Sample();  // baud 1: 1600 over 4; protocol 7: 1500 over 3
  NodeStats source;
  source.BaudCalls[0] = 2;
  source.BaudCps[0] = 2000;
  source.BaudCpsCount[0] = 2;
  source.ProtocolUses[6] = 1;
  source.ProtocolCps[6] = 1000;
  source.ProtocolCpsCount[6] = 1;
  source.ActivityCount[5] = 5;
  MergeNodeStats(source, target);
  EXPECT_EQ(target.BaudCalls[0], 12);
  EXPECT_EQ(target.BaudCpsCount[0], 6);
  EXPECT_EQ(target.BaudCps[0], (1600 * 4 + 2000 * 2) / 6);
  EXPECT_EQ(target.ProtocolUses[6], 4);
  EXPECT_EQ(target.ProtocolCpsCount[6], 4);
  EXPECT_EQ(target.ProtocolCps[6], (1500 * 3 + 1000) / 4);
  EXPECT_EQ(target.ActivityCount[5], 7);
}

// The products and their sum need 64 bits, although the stored results fit in 32. Here
// 4,000,002,000 / 2,000,001 is exactly 2000, so a wrapped sum would show at once.
TEST(NodeStatsTest, MergeProductsDoNotOverflow32Bits) {
  NodeStats target;
  target.BaudCps[0] = 2000;
  target.BaudCpsCount[0] = 2'000'000;  // 2000 * 2e6 = 4e9 > 2^31
  NodeStats source;
  source.BaudCps[0] = 2000;
  source.BaudCpsCount[0] = 1;
  MergeNodeStats(source, target);
  EXPECT_EQ(target.BaudCps[0], 2000);
  EXPECT_EQ(target.BaudCpsCount[0], 2'000'001);
}

}  // namespace
}  // namespace vornix
