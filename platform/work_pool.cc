/*
 * Spreads a batch over the caller and the workers, which draw indices from next_ under mutex_ and
 * release the lock while a task runs. Run publishes the batch, wakes the workers, joins in through
 * TakeTasks and then waits for tasks still running elsewhere.
 */
#include "platform/work_pool.h"

#include <system_error>

namespace vornix {

WorkPool::WorkPool(unsigned threads) {
  try {
    for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // The host gave no more threads: the batches run on those there are.
  }
}

WorkPool::~WorkPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void WorkPool::TakeTasks(std::unique_lock<std::mutex>& lock) {
  while (next_ < count_) {
    const size_t index = next_++;
    ++running_;
    const std::function<void(size_t)>& task = *task_;
    lock.unlock();
    std::exception_ptr failure;
    try {
      task(index);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    // running_ can touch 0 while tasks are still untaken, so both conditions are needed before Run
    // is woken.
    if (--running_ == 0 && next_ == count_) done_.notify_all();
  }
}

void WorkPool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  size_t seen = 0;
  for (;;) {
    start_.wait(lock, [&] { return stopping_ || batch_ != seen; });
    if (stopping_) return;
    seen = batch_;
    TakeTasks(lock);
  }
}

void WorkPool::Run(size_t count, const std::function<void(size_t)>& task) {
  if (count == 0) return;
  std::unique_lock<std::mutex> lock(mutex_);
  task_ = &task;
  count_ = count;
  next_ = 0;
  failure_ = nullptr;
  ++batch_;
  if (!workers_.empty()) start_.notify_all();
  TakeTasks(lock);
  done_.wait(lock, [&] { return running_ == 0 && next_ == count_; });
  task_ = nullptr;
  // A worker that wakes only after the batch has ended finds next_ and count_ both 0 and takes
  // nothing.
  count_ = 0;
  next_ = 0;
  std::exception_ptr failure = failure_;
  failure_ = nullptr;
  lock.unlock();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace vornix
