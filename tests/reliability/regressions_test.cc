// Inputs that once broke a reader or the arithmetic behind it, kept so they
// stay fixed. Each names what went wrong.
#include <gtest/gtest.h>

#include <climits>

#include "common/node_stats.h"

namespace vornix {
namespace {

// A damaged statistics record (every CPS value and count INT32_MIN) merged
// into another like it: the weighted CPS sum overflowed 64 bits.
TEST(Regressions, MergingExtremeCpsFiguresDoesNotOverflow) {
  NodeStats damaged;
  damaged.BaudCps[0] = damaged.BaudCpsCount[0] = INT32_MIN;
  damaged.ProtocolCps[6] = damaged.ProtocolCpsCount[6] = INT32_MIN;
  NodeStats target = damaged;
  MergeNodeStats(damaged, target);
  // The counts wrap to 0, so the averages are left as they were.
  EXPECT_EQ(target.BaudCpsCount[0], 0);
  EXPECT_EQ(target.BaudCps[0], INT32_MIN);
  EXPECT_EQ(target.ProtocolCpsCount[6], 0);
  EXPECT_EQ(target.ProtocolCps[6], INT32_MIN);

  // Nearly as extreme, with a count left to divide by: exact.
  NodeStats big;
  big.BaudCps[1] = INT32_MIN;
  big.BaudCpsCount[1] = INT32_MIN + 1;
  NodeStats into = big;
  into.BaudCpsCount[1] = 3;
  into.BaudCps[1] = 9;
  MergeNodeStats(big, into);
  const int64_t t = int64_t(INT32_MIN) * (INT32_MIN + 1) + 27;
  EXPECT_EQ(into.BaudCpsCount[1], INT32_MIN + 4);
  EXPECT_EQ(into.BaudCps[1], int32_t(t / (INT32_MIN + 4)));
}

}  // namespace
}  // namespace vornix
