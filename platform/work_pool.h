// A few threads that share the tasks of a batch, for work that splits into
// independent pieces (formatting the rows of a long bulletin). The batch is
// done when Run returns, so a caller writes the pieces' results in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vornix {

class WorkPool {
 public:
  // threads counts the calling thread: 0 or 1 starts no thread at all, and
  // every batch runs on the caller's thread.
  explicit WorkPool(unsigned threads);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // The threads that take part in a batch, the caller's included.
  unsigned size() const { return unsigned(workers_.size()) + 1; }

  // Runs task(0) .. task(count - 1) spread over the threads, the calling one
  // too, and returns when every one has finished. When tasks throw, the
  // first exception is rethrown here, after all the others have ended.
  void Run(size_t count, const std::function<void(size_t)>& task);

 private:
  void Work();
  // Takes tasks of the current batch until none is left.
  void TakeTasks(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable done_;
  const std::function<void(size_t)>* task_ = nullptr;
  size_t count_ = 0;
  size_t next_ = 0;     // the next task to take
  size_t running_ = 0;  // tasks taken and not finished
  size_t batch_ = 0;    // counts the batches, so that workers see a new one
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> workers_;
};

}  // namespace vornix
