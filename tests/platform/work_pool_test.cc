// The work pool: every task of a batch runs once, batch after batch; a
// failing task's exception reaches the caller after the batch has ended; and
// the thread count a run is given.
#include "platform/work_pool.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/env.h"

namespace vornix {
namespace {

// Counts how often tasks run in a WorkPool, and checks the thread count HostEnv derives from
// VORNIX_THREADS. Results are read as soon as Run returns, which relies on Run waiting for the
// whole batch even when tasks throw. A pool asked for 0 threads has size 1, and a pool of one
// works on the caller's thread in index order.
TEST(WorkPoolTest, EveryTaskOfEveryBatchRunsOnce) {
  for (unsigned threads : {0u, 1u, 2u, 7u}) {
    SCOPED_TRACE(threads);
    WorkPool pool(threads);
    EXPECT_EQ(pool.size(), std::max(threads, 1u));
    for (size_t count : {size_t(0), size_t(1), size_t(5), size_t(300)}) {
      std::vector<std::atomic<int>> runs(count);
      pool.Run(count, [&](size_t i) { ++runs[i]; });
      for (size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "task " << i;
    }
  }
}

TEST(WorkPoolTest, OneThreadRunsTheTasksInOrderOnTheCallersThread) {
  WorkPool pool(1);
  // Neither this nor the flag needs a lock, since a pool of one brings in no second thread.
  std::vector<size_t> order;
  const std::thread::id caller = std::this_thread::get_id();
  bool elsewhere = false;
  pool.Run(6, [&](size_t i) {
    order.push_back(i);
    elsewhere |= std::this_thread::get_id() != caller;
  });
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(elsewhere);
}

TEST(WorkPoolTest, AFailingTaskStopsNoOtherAndItsErrorReachesTheCaller) {
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    WorkPool pool(threads);
    std::atomic<int> finished = 0;
    EXPECT_THROW(pool.Run(50,
                          [&](size_t i) {
                            // Tasks 3, 13, 23, 33 and 43 throw, so 50 - 5 = 45 finish. Of the five
                            // exceptions, the caller sees one.
                            if (i % 10 == 3) throw std::runtime_error("task " + std::to_string(i));
                            ++finished;
                          }),
                 std::runtime_error);
    // Every other task ran, and the pool takes the next batch.
    EXPECT_EQ(finished.load(), 45);
    std::atomic<int> next = 0;
    pool.Run(8, [&](size_t) { ++next; });
    EXPECT_EQ(next.load(), 8);
  }
}

TEST(HostThreadsTest, VornixThreadsOrEveryProcessor) {
  const char* saved = getenv("VORNIX_THREADS");
  // Copied at once, because changing the environment may invalidate the pointer from getenv.
  // Afterwards that pointer is only tested for null, which tells an unset variable from an empty
  // one.
  const std::string before = saved ? saved : "";
  HostEnv env;
  unsetenv("VORNIX_THREADS");
  const unsigned all = env.Threads();
  EXPECT_GE(all, 1u);
  // Too large a number is cut to 256. Zero, an empty value, trailing letters, a minus sign or a
  // leading space give the same count as an unset variable.
  struct Case {
    const char* value;
    unsigned want;
  } cases[] = {{"1", 1},  {"3", 3},    {"100000", 256}, {"0", all},
               {"", all}, {"2x", all}, {"-2", all},     {" 2", all}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("VORNIX_THREADS=") + c.value);
    setenv("VORNIX_THREADS", c.value, 1);
    EXPECT_EQ(env.Threads(), c.want);
  }
  if (saved)
    setenv("VORNIX_THREADS", before.c_str(), 1);
  else
    unsetenv("VORNIX_THREADS");
}

}  // namespace
}  // namespace vornix
