/*
 * Runs the after-swap part of each trim on a thread of its own and keeps the entries in start
 * order. Collect moves an outcome, result or exception, from the future into its entry; WaitForAll
 * hands the entries over and empties the list. The list has no lock, so calls must not overlap.
 */
#include "generator/activity/trim/finishing_trims.h"

#include <memory>
#include <system_error>
#include <utility>

#include "platform/file.h"

namespace vornix::activity {

FinishingTrims::~FinishingTrims() {
  for (Running& running : trims_) {
    if (running.done.valid()) running.done.wait();
  }
}

void FinishingTrims::Collect(Running& running) {
  // get() leaves the future invalid, so an entry is collected only once.
  if (running.finished) return;
  FinishedTrim finished;
  finished.logName = running.logName;
  try {
    finished.result = running.done.get();
  } catch (...) {
    finished.failure = std::current_exception();
  }
  running.finished = std::move(finished);
}

void FinishingTrims::Start(std::string logName, SwappedTrim trim) {
  size_t unfinished = 0;
  for (Running& running : trims_) unfinished += running.finished ? 0 : 1;
  // A trim counts as unfinished until collected, even if its thread has ended. With 32 such
  // entries the oldest is collected, leaving 31 before this one joins.
  for (Running& running : trims_) {
    if (unfinished < kMostFinishingTrims) break;
    if (!running.finished) {
      Collect(running);
      --unfinished;
    }
  }
  Running running;
  running.logName = std::move(logName);
  running.file = trim.log();
  // Shared, so that the catch below still has the trim when no thread starts.
  auto shared = std::make_shared<SwappedTrim>(std::move(trim));
  try {
    running.done = std::async(std::launch::async, [shared] { return shared->Finish(); });
  } catch (const std::system_error&) {
    // No thread to be had: finished here.
    std::promise<TrimResult> now;
    try {
      now.set_value(shared->Finish());
    } catch (...) {
      now.set_exception(std::current_exception());
    }
    running.done = now.get_future();
  }
  trims_.push_back(std::move(running));
}

void FinishingTrims::WaitForFile(const std::string& hostPath) {
  if (trims_.empty()) return;
  std::optional<std::string> real = ResolvedPath(hostPath);
  if (!real) return;
  for (Running& running : trims_) {
    if (running.file == *real) Collect(running);
  }
}

std::vector<FinishedTrim> FinishingTrims::WaitForAll() {
  std::vector<FinishedTrim> all;
  for (Running& running : trims_) {
    Collect(running);
    all.push_back(std::move(*running.finished));
  }
  trims_.clear();
  return all;
}

}  // namespace vornix::activity
