// Admission into the top-ten tables and their sort.
#include "generator/users/rank_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornix::users {
namespace {

// Sets the upload count alone; the other counts keep RankEntry's defaults, so the entry is meant
// for tables keyed by kByUploads.
RankEntry Uploader(std::string_view name, uint16_t uploads) {
  RankEntry entry;
  entry.Name.Set(name);
  entry.Counts[kByUploads] = uploads;
  return entry;
}

// Offers users in file order, as the scan does.
void Offer(RankTable& table, const std::vector<RankEntry>& users) {
  for (const RankEntry& user : users) {
    // Each user is checked against the table as the users before it left it, so the order of the
    // list decides who gets in.
    if (Qualifies(table, user)) AdmitEntry(table, user);
  }
}

// Shows the slots in their stored order with the count the table ranks by; an empty slot comes out
// as "=0".
std::string Slots(const RankTable& table) {
  std::string out;
  for (int i = 0; i < table.Size; ++i) {
    if (i) out += ' ';
    out += table.Slots[i].Name.str() + "=" + std::to_string(table.Slots[i].Counts[table.Key]);
  }
  return out;
}

TEST(RankTableTest, FillsSlotsInFileOrderAndNeverTakesZero) {
  RankTable table = EmptyRankTable(4, kByUploads);
  Offer(table, {Uploader("A", 5), Uploader("Z", 0), Uploader("B", 3), Uploader("C", 9)});
  // Z's zero does not beat the empty slots' zero, so B takes slot 1. Three admissions leave slot 3
  // empty, which keeps the minimum at 0.
  EXPECT_EQ(Slots(table), "A=5 B=3 C=9 =0");
  EXPECT_EQ(table.Minimum, 0);
  EXPECT_EQ(table.MinimumSlot, 3);
}

TEST(RankTableTest, EarlierUserKeepsTheLastPlaceOnATie) {
  RankTable table = EmptyRankTable(3, kByUploads);
  Offer(table, {Uploader("A", 5), Uploader("B", 3), Uploader("C", 7), Uploader("D", 3)});
  // With the table full at 5, 3, 7, the minimum is 3 in slot 1, and D's equal 3 is not enough to
  // replace B.
  EXPECT_EQ(Slots(table), "A=5 B=3 C=7");
  EXPECT_EQ(table.MinimumSlot, 1);

  // A larger count replaces the minimum slot.
  Offer(table, {Uploader("E", 4)});
  EXPECT_EQ(Slots(table), "A=5 E=4 C=7");
}

TEST(RankTableTest, NewEntryTyingTheSmallestStaysTheMinimumSlot) {
  RankTable table = EmptyRankTable(3, kByUploads);
  Offer(table, {Uploader("A", 5), Uploader("B", 3), Uploader("C", 7)});
  // D takes B's slot; D ties with A, and D's own slot stays the minimum slot ...
  Offer(table, {Uploader("D", 5)});
  EXPECT_EQ(table.Minimum, 5);
  EXPECT_EQ(table.MinimumSlot, 1);
  // ... so the next admission replaces D, not A.
  Offer(table, {Uploader("E", 6)});
  EXPECT_EQ(Slots(table), "A=5 E=6 C=7");
}

TEST(RankTableTest, CountsAreUnsigned) {
  RankTable table = EmptyRankTable(2, kByUploads);
  Offer(table, {Uploader("Small", 100), Uploader("Big", 40000), Uploader("Top", 65535),
                Uploader("Mid", 32767)});
  // Small goes into slot 0 and Big into slot 1; Top then replaces Small, and Mid's 32767 stays
  // below the minimum of 40000. Read as signed 16-bit values, 40000 and 65535 would be negative
  // and lose to Small.
  EXPECT_EQ(Slots(table), "Top=65535 Big=40000");
  SortTableDescending(table);
  EXPECT_EQ(Slots(table), "Top=65535 Big=40000");

  RankTable sorted = EmptyRankTable(3, kByUploads);
  // 32767 and 32768 lie on either side of the signed 16-bit limit, so a signed comparison in the
  // sort would leave A ahead of B.
  Offer(sorted, {Uploader("A", 32767), Uploader("B", 32768), Uploader("C", 1)});
  SortTableDescending(sorted);
  EXPECT_EQ(Slots(sorted), "B=32768 A=32767 C=1");
}

TEST(RankTableTest, SortIsTheSelectionSortWithEmptyEntriesLast) {
  RankTable table = EmptyRankTable(5, kByUploads);
  Offer(table, {Uploader("A", 5), Uploader("B", 5), Uploader("C", 7), Uploader("D", 1)});
  SortTableDescending(table);
  // Swapping C to the front moves A behind B: equal counts do not keep file order.
  EXPECT_EQ(Slots(table), "C=7 B=5 A=5 D=1 =0");
}

TEST(RankTableTest, TablesRankByTheirOwnKeyAndKeepTheWholeEntry) {
  RankEntry user;
  user.Name.Set("ALICE");
  // Four different nonzero counts: the user is admitted under every key, and a mixed-up count
  // would show. The other nine slots stay empty, so the minimum remains 0.
  user.Counts = {1, 2, 3, 4};
  user.UploadKB = 111;
  user.DownloadKB = -222;
  for (RankKey key : {kByCalls, kByMessages, kByUploads, kByDownloads}) {
    SCOPED_TRACE(int(key));
    RankTable table = EmptyRankTable(10, key);
    Offer(table, {user});
    EXPECT_EQ(table.Minimum, 0);
    EXPECT_EQ(table.Slots[0].Name.str(), "ALICE");
    EXPECT_EQ(table.Slots[0].Counts, user.Counts);
    EXPECT_EQ(table.Slots[0].UploadKB, 111);
    EXPECT_EQ(table.Slots[0].DownloadKB, -222);
  }
}

TEST(RankTableTest, SizeStaysWithinTheSlots) {
  EXPECT_EQ(EmptyRankTable(10, kByCalls).Size, 10);
  // Sizes out of range are brought to the nearest bound, since Size limits the loops over Slots.
  EXPECT_EQ(EmptyRankTable(21, kByCalls).Size, kRankTableCapacity);
  EXPECT_EQ(EmptyRankTable(-3, kByCalls).Size, 0);
}

}  // namespace
}  // namespace vornix::users
