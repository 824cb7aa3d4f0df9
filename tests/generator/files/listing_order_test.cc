// The listing order: SortKey compared byte-wise, equal keys later record first.
#include "generator/files/listing_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <random>
#include <string>
#include <vector>

namespace vornix::files {
namespace {

TEST(ListingOrderTest, SortKeyIsTheAreaAndTheFirstNineCharacters) {
  EXPECT_EQ(AreaPrefix(7), "007");
  EXPECT_EQ(AreaPrefix(42), "042");
  EXPECT_EQ(AreaPrefix(999), "999");
  EXPECT_EQ(MakeSortKey(7, "FILENAME.ZIP"), "007FILENAME.");
  EXPECT_EQ(MakeSortKey(42, "A.TXT"), "042A.TXT");
  EXPECT_EQ(MakeSortKey(1, ""), "001");
  for (const std::string& name :
       std::vector<std::string>{"FILENAME.ZIP", "A.TXT", "", std::string("\0\x80\xFF", 3)}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SortKeyOf(MakeListingEntry(123, name, 5)), MakeSortKey(123, name));
    EXPECT_EQ(AreaOf(MakeListingEntry(123, name, 5)), 123);
  }
}

TEST(ListingOrderTest, ComparesKeysByteWise) {
  struct Case {
    int areaA;
    std::string nameA;
    int areaB;
    std::string nameB;
  };
  // In each case A is listed before B.
  const std::vector<Case> cases = {
      {9, "ZZZ.ZIP", 10, "AAA.ZIP"},   // the area first
      {99, "Z", 100, "A"},             // three digits: "099" < "100"
      {1, "ZIP.ZIP", 1, "apple.zip"},  // capitals before small letters
      {1, "zip.zip", 1, "\x80.ZIP"},   // bytes above 127 after ASCII
      {1, "AB", 1, "ABC"},             // a key that begins another first
      {1, "AB", 1, std::string("AB\0", 3)},
      {1, std::string("AB\0", 3), 1, "AB\x01"},
      {1, "FILENAME", 1, "FILENAMEA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MakeSortKey(c.areaA, c.nameA) + " / " + MakeSortKey(c.areaB, c.nameB));
    ListingEntry a = MakeListingEntry(c.areaA, c.nameA, 1);
    ListingEntry b = MakeListingEntry(c.areaB, c.nameB, 2);
    EXPECT_TRUE(ListsBefore(a, b));
    EXPECT_FALSE(ListsBefore(b, a));
  }
  // Names that agree in their first 9 characters have equal keys: the later
  // record comes first.
  ListingEntry arj = MakeListingEntry(3, "FILENAME.ARJ", 4);
  ListingEntry zip = MakeListingEntry(3, "FILENAME.ZIP", 9);
  EXPECT_TRUE(ListsBefore(zip, arj));
  EXPECT_FALSE(ListsBefore(arj, zip));
}

// The order the listing had when it was kept as a sorted linked list: each new
// node goes before the first node whose key is greater than or equal to it.
std::vector<std::pair<std::string, uint32_t>> InsertedInOrder(
    const std::vector<std::pair<std::string, uint32_t>>& files) {
  std::list<std::pair<std::string, uint32_t>> list;
  for (const auto& file : files) {
    auto it = list.begin();
    while (it != list.end() && it->first < file.first) ++it;
    list.insert(it, file);
  }
  return {list.begin(), list.end()};
}

TEST(ListingOrderTest, SortingGivesTheOrderOfTheInsertedList) {
  std::mt19937 random(7);
  const std::string alphabet("AB\0\x01\x7F\x80\xFF", 7);
  std::vector<std::pair<std::string, uint32_t>> files;
  std::vector<ListingEntry> entries;
  for (uint32_t record = 2; record < 2000; ++record) {
    int area = 1 + int(random() % 3) * 450;  // 1, 451, 901
    std::string name;
    size_t length = random() % 13;
    for (size_t i = 0; i < length; ++i) name += alphabet[random() % alphabet.size()];
    files.push_back({MakeSortKey(area, name), record});
    entries.push_back(MakeListingEntry(area, name, record));
  }
  SortListing(entries);
  auto expected = InsertedInOrder(files);
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SortKeyOf(entries[i]), expected[i].first);
    EXPECT_EQ(entries[i].Record, expected[i].second);
  }
}

// A listing long enough to be sorted in parts on several threads comes out
// as sorted on one, whatever the number of threads (odd ones too).
TEST(ListingOrderTest, SortingOnThreadsGivesTheSameOrder) {
  std::mt19937 random(11);
  std::vector<ListingEntry> entries;
  for (uint32_t record = 2; record < 600000; ++record) {
    std::string name = "F" + std::to_string(random() % 50000);
    entries.push_back(MakeListingEntry(1 + int(random() % 999), name, record));
  }
  std::vector<ListingEntry> want = entries;
  SortListing(want);
  for (unsigned threads : {2u, 3u, 8u, 16u}) {
    std::vector<ListingEntry> sorted = entries;
    SortListing(sorted, threads);
    ASSERT_EQ(sorted.size(), want.size());
    EXPECT_TRUE(std::equal(
        sorted.begin(), sorted.end(), want.begin(),
        [](const ListingEntry& a, const ListingEntry& b) { return a.Record == b.Record; }))
        << threads;
  }
}

}  // namespace
}  // namespace vornix::files
