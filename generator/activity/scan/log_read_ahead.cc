#include "generator/activity/scan/log_read_ahead.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>
#include <utility>

#include "generator/activity/selected_nodes.h"

namespace vornix::activity {

LogReadAhead::LogReadAhead(const RunContext& run, const ActivityJob& job,
                           std::vector<LogToRead> logs, unsigned threads)
    : run_(run), job_(job), search_(job.Search) {
  slots_.resize(logs.size());
  for (size_t i = 0; i < logs.size(); ++i) slots_[i].log = std::move(logs[i]);
  const size_t count = std::min<size_t>(threads, slots_.size());
  try {
    for (size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // The host gave no more threads (a limit on processes or on memory): the
    // threads there are read ahead, the turns read the rest themselves.
  }
}

LogReadAhead::~LogReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& thread : threads_) thread.join();
}

void LogReadAhead::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_ && next_ < slots_.size()) {
    Slot& slot = slots_[next_++];
    if (slot.state != State::kWaiting) continue;
    slot.state = State::kReading;
    lock.unlock();
    // ReadNodeLog keeps a failure in the read, for the node's turn.
    NodeRead read =
        ReadNodeLog(run_, job_, search_, slot.log.Node, slot.log.LogName, slot.log.Stamps);
    lock.lock();
    slot.read = std::move(read);
    slot.state = State::kDone;
    done_.notify_all();
  }
}

NodeRead* LogReadAhead::Take(int node) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (Slot& slot : slots_) {
    if (slot.log.Node != node) continue;
    // Without threads nothing is read ahead; with them every log is, in
    // the order given, so a waiting one is begun soon.
    if (threads_.empty() || slot.state == State::kTaken) {
      slot.state = State::kTaken;
      return nullptr;
    }
    done_.wait(lock, [&] { return slot.state == State::kDone; });
    slot.state = State::kTaken;
    return &slot.read;
  }
  return nullptr;
}

std::unique_ptr<LogReadAhead> StartLogReadAhead(const RunContext& run, ConfigFile& config,
                                                const ActivityJob& job) {
  const unsigned threads = run.Host.Threads();
  if (threads <= 1) return nullptr;
  std::vector<LogToRead> logs;
  for (const auto& [n, logName] : SelectedNodes(job.Nodes, job.LogDir)) {
    if (job.Scan && !config.HoldsNode(n)) continue;
    std::optional<std::string> entry = run.Host.FindEntry(logName);
    if (!entry) continue;
    try {
      logs.push_back({n, job.LogDir + *entry, config.ReadNodeStamps(n)});
    } catch (const std::exception&) {
      continue;
    }
  }
  return std::make_unique<LogReadAhead>(run, job, std::move(logs), threads);
}

}  // namespace vornix::activity
