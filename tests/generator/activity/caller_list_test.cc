// The callers list keeps the order of a list built by walking from its head.
#include "generator/activity/scan/caller_list.h"

#include <gtest/gtest.h>

#include <list>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vornix::activity {
namespace {

CallerEntry Tagged(const std::string& tag) {
  CallerEntry e;
  e.CallerName.Set(tag);
  return e;
}

std::vector<std::string> Names(const CallerList& list) {
  std::vector<std::string> names;
  for (const auto& [stamp, entry] : list) names.push_back(entry.CallerName.str());
  return names;
}

TEST(CallerListTest, AscendingStampsAndTheLastInsertedFirstAmongEqualOnes) {
  CallerList list;
  EXPECT_TRUE(list.empty());
  InsertCaller(list, 500, Tagged("node1 5"));
  InsertCaller(list, 300, Tagged("node1 3"));
  InsertCaller(list, 500, Tagged("node2 5"));
  InsertCaller(list, 300, Tagged("node3 3"));
  InsertCaller(list, 900, Tagged("node3 9"));
  // A stamp with the top bit set (2044 and later) is later than all others.
  InsertCaller(list, PackStamp({2044, 1, 1, 0, 0, 0}), Tagged("2044"));
  InsertCaller(list, PackStamp({2043, 12, 31, 23, 59, 0}), Tagged("2043"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"node3 3", "node1 3", "node2 5", "node1 5",
                                                   "node3 9", "2043", "2044"}));
}

// The plain rule: walk from the head past every smaller stamp, insert there.
TEST(CallerListTest, MatchesInsertionByWalkingFromTheHead) {
  std::mt19937 rng(7);
  CallerList list;
  std::list<std::pair<PackedStamp, std::string>> reference;
  for (int i = 0; i < 3000; ++i) {
    PackedStamp stamp = PackedStamp(rng() % 200) - 50;
    std::string tag = std::to_string(i);
    InsertCaller(list, stamp, Tagged(tag));
    auto cur = reference.begin();
    while (cur != reference.end() && uint32_t(cur->first) < uint32_t(stamp)) ++cur;
    reference.insert(cur, {stamp, tag});
  }
  std::vector<std::string> want;
  for (const auto& [stamp, tag] : reference) want.push_back(tag);
  EXPECT_EQ(list.size(), want.size());
  EXPECT_EQ(Names(list), want);
}

// As a run inserts them: node after node, each node's calls in rising stamps
// (the same minutes recur on other nodes), one node's stamps falling back
// now and then.
TEST(CallerListTest, NodesInRisingStampsComeOutAsTheWalkInsertsThem) {
  std::mt19937 rng(22);
  CallerList list;
  std::list<std::pair<PackedStamp, std::string>> reference;
  for (int node = 1; node <= 16; ++node) {
    PackedStamp stamp = PackedStamp(rng() % 50);
    for (int i = 0; i < 400; ++i) {
      stamp += node == 9 && rng() % 40 == 0 ? -PackedStamp(rng() % 30) : PackedStamp(1 + rng() % 3);
      std::string tag = std::to_string(node) + "/" + std::to_string(i);
      InsertCaller(list, stamp, Tagged(tag));
      auto cur = reference.begin();
      while (cur != reference.end() && uint32_t(cur->first) < uint32_t(stamp)) ++cur;
      reference.insert(cur, {stamp, tag});
    }
  }
  std::vector<std::string> want;
  for (const auto& [stamp, tag] : reference) want.push_back(tag);
  EXPECT_EQ(Names(list), want);
  // A look after more inserts orders again.
  InsertCaller(list, 0, Tagged("early"));
  EXPECT_EQ(Names(list).front(), "early");
  EXPECT_EQ(list.size(), want.size() + 1);
}

// Nodes' lists read apart and handed over in node order come out as the
// same calls inserted one by one: a node that goes on rising from the last
// call before it, one that starts at an equal stamp, an empty one, and lists
// longer than the storage's chunks (whose last chunk is part filled).
TEST(CallerListTest, ListsHandedOverAreAsTheirCallsInsertedInTurn) {
  struct Part {
    PackedStamp first;
    int calls;
  };
  const std::vector<Part> parts = {{100, 3}, {200, 2},     {201, 0},     {201, 2500},
                                   {50, 1},  {4000, 1025}, {5025, 1024}, {10, 7}};
  CallerList inserted;
  CallerList handedOver;
  int node = 0;
  for (const Part& p : parts) {
    ++node;
    CallerList part;
    for (int i = 0; i < p.calls; ++i) {
      const PackedStamp stamp = p.first + i;
      const std::string tag = std::to_string(node) + "/" + std::to_string(i);
      InsertCaller(inserted, stamp, Tagged(tag));
      InsertCaller(part, stamp, Tagged(tag));
    }
    handedOver.Absorb(std::move(part));
    EXPECT_TRUE(part.empty());
  }
  EXPECT_EQ(handedOver.size(), inserted.size());
  EXPECT_EQ(Names(handedOver), Names(inserted));
  // Inserts after a hand-over go on from its last call.
  InsertCaller(inserted, 12, Tagged("after"));
  InsertCaller(handedOver, 12, Tagged("after"));
  EXPECT_EQ(Names(handedOver), Names(inserted));
}

// Ordered on threads, by ranges of stamps merged side by side, the list is
// the one ordered on one: equal stamps of many nodes (the ties decided by
// insertion, across the ranges' bounds too), runs that go on across lists
// handed over with a part-filled last chunk, a node falling back in time,
// stamps with the top bit set, and the same stamp for most of the calls.
TEST(CallerListTest, OrderedOnThreadsAsOnOne) {
  struct Case {
    const char* what;
    int nodes;
    int calls;
    int step;  // stamps rise by 0 .. step - 1 (0: all equal) from a node's start
  };
  const Case cases[] = {{"rising, ties across nodes", 16, 9000, 3},
                        {"one stamp for nearly all", 8, 12000, 0},
                        {"a few long nodes", 3, 40000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 rng(31);
    CallerList one;
    CallerList threaded;
    for (int node = 1; node <= c.nodes; ++node) {
      CallerList part;
      PackedStamp stamp = PackedStamp(rng() % 100) + (node % 4 == 0 ? PackedStamp(0x80000000u) : 0);
      for (int i = 0; i < c.calls; ++i) {
        if (c.step > 0) stamp += PackedStamp(rng() % uint32_t(c.step));
        if (node == 5 && i % 1000 == 999) stamp -= 500;
        const std::string tag = std::to_string(node) + "/" + std::to_string(i);
        InsertCaller(one, stamp, Tagged(tag));
        InsertCaller(part, stamp, Tagged(tag));
      }
      threaded.Absorb(std::move(part));
    }
    WorkPool pool(4);
    threaded.OrderOn(pool);
    EXPECT_EQ(Names(threaded), Names(one));
  }
}

}  // namespace
}  // namespace vornix::activity
