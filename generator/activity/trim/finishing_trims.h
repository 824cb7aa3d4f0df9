// The steps after the swap of a run's trims (the hold, carrying over, the
// backup, removing the note), each on a thread of its own while the later
// nodes' turns go on: a node's turn no longer sleeps through the hold of
// the trim before it.
#pragma once

#include <exception>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "generator/activity/trim/log_trimmer.h"

namespace vornix::activity {

// How one trim's steps after the swap ended.
struct FinishedTrim {
  std::string logName;  // the log's DOS name, as the trim was asked for it
  TrimResult result;    // when failure is empty
  std::exception_ptr failure;
};

class FinishingTrims {
 public:
  FinishingTrims() = default;
  FinishingTrims(const FinishingTrims&) = delete;
  FinishingTrims& operator=(const FinishingTrims&) = delete;
  // Waits for every trim still finishing; their outcomes go unreported.
  ~FinishingTrims();

  // Finishes trim on a thread (on this one when none can be had).
  void Start(std::string logName, SwappedTrim trim);
  // Waits for the trims finishing the file at hostPath (links resolved),
  // so that nothing else touches a file whose trim is not done.
  void WaitForFile(const std::string& hostPath);
  // Waits for all; their outcomes in the order they were started.
  std::vector<FinishedTrim> WaitForAll();

 private:
  struct Running {
    std::string logName;
    std::string file;  // host path, links resolved
    std::future<TrimResult> done;
    std::optional<FinishedTrim> finished;
  };
  static void Collect(Running& running);

  std::vector<Running> trims_;
};

// At most this many trims finish at once; the oldest is waited for first.
inline constexpr size_t kMostFinishingTrims = 32;

}  // namespace vornix::activity
