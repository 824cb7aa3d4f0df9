/*
 * Runs each step through std::async and keeps one entry per step in steps_, in start order.
 * FinishTrim and CloseBulletin wrap their work in a closure for Start; Collect takes a future's
 * result and leaves the report or the exception in the entry. What a step throws surfaces only
 * from WaitForAll or RethrowFirstFailure. steps_ has no lock, so one thread must make all the
 * calls.
 */
#include "generator/activity/background_steps.h"

#include <optional>
#include <system_error>
#include <utility>

#include "generator/activity/scan/node_log.h"
#include "platform/live_file.h"

namespace vornix::activity {

BackgroundSteps::~BackgroundSteps() {
  for (Running& running : steps_) {
    if (running.done.valid()) running.done.wait();
  }
}

void BackgroundSteps::Collect(Running& running) {
  if (running.ended) return;
  // Set before get(), which may throw: a future gives its result only once, so a failed step must
  // count as ended too.
  running.ended = true;
  try {
    running.report = running.done.get();
  } catch (...) {
    running.failure = std::current_exception();
  }
}

void BackgroundSteps::Start(std::string file, std::function<Report()> step) {
  size_t unfinished = 0;
  for (const Running& running : steps_) unfinished += running.ended ? 0 : 1;
  // Entries not yet collected count, even if their thread is done: with 32 of them the oldest is
  // collected, and the new step makes 32 again.
  for (Running& running : steps_) {
    if (unfinished < kMostBackgroundSteps) break;
    if (!running.ended) {
      Collect(running);
      --unfinished;
    }
  }
  Running running;
  running.file = std::move(file);
  try {
    // step is passed by copy, not moved, so the fallback below can still call it.
    running.done = std::async(std::launch::async, step);
  } catch (const std::system_error&) {
    // No thread to be had: the step is done here.
    std::promise<Report> now;
    try {
      now.set_value(step());
    } catch (...) {
      now.set_exception(std::current_exception());
    }
    running.done = now.get_future();
  }
  steps_.push_back(std::move(running));
}

void BackgroundSteps::FinishTrim(std::string logName, SwappedTrim trim) {
  std::string file = trim.log();
  auto shared = std::make_shared<SwappedTrim>(std::move(trim));
  Start(std::move(file), [shared, logName = std::move(logName)]() -> Report {
    const TrimOutcome outcome = shared->Finish().outcome;
    if (!TrimOutcomeLine(outcome, logName)) return nullptr;
    return [outcome, logName](Screen& screen) { ReportTrimOutcome(outcome, logName, screen); };
  });
}

void BackgroundSteps::CloseBulletin(std::unique_ptr<BulletinWriter> bulletin) {
  // std::function needs a copyable closure, which a captured unique_ptr would prevent.
  std::shared_ptr<BulletinWriter> shared = std::move(bulletin);
  Start("", [shared]() -> Report {
    shared->Close();
    return nullptr;
  });
}

void BackgroundSteps::WaitForFile(Env& env, const std::string& hostPath) {
  if (steps_.empty()) return;
  std::optional<std::string> real = env.ResolvedPath(hostPath);
  if (!real) return;
  for (Running& running : steps_) {
    if (!running.file.empty() && running.file == *real) Collect(running);
  }
}

void BackgroundSteps::WaitForAll(Screen& screen) {
  for (Running& running : steps_) Collect(running);
  // Emptied before anything is rethrown, so a later call does not report the same steps again.
  std::vector<Running> steps = std::move(steps_);
  steps_.clear();
  for (Running& running : steps) {
    if (running.failure) std::rethrow_exception(running.failure);
    if (running.report) running.report(screen);
  }
}

void BackgroundSteps::RethrowFirstFailure() {
  for (Running& running : steps_) Collect(running);
  std::vector<Running> steps = std::move(steps_);
  steps_.clear();
  for (Running& running : steps) {
    if (running.failure) std::rethrow_exception(running.failure);
  }
}

}  // namespace vornix::activity
