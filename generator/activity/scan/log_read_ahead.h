// Reading the selected nodes' logs on other threads ahead of the node turns.
//
// The turns themselves (record, trimming, bulletin) stay one after the other
// in node order on the calling thread, so the files change in the same order
// as without reading ahead, and a stop leaves the same things behind. Reading
// changes no file; a turn uses what was read ahead only when it is of the
// log file the turn finds, judged by the stamps the turn reads (node_log.h).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/node_stats.h"
#include "generator/activity/activity_job.h"
#include "generator/activity/scan/log_line.h"
#include "generator/activity/scan/node_log.h"
#include "platform/config_file.h"
#include "platform/run_context.h"

namespace vornix::activity {

// One log to read ahead.
struct LogToRead {
  int Node = 0;
  std::string LogName;  // log directory + entry name
  NodeStats Stamps;     // the record's SinceStamp and LastStamp
};

class LogReadAhead {
 public:
  // Starts up to threads threads (no more than there are logs) that read the
  // logs in the order given, as job asks. run must outlive this object.
  LogReadAhead(const RunContext& run, const ActivityJob& job, std::vector<LogToRead> logs,
               unsigned threads);
  // Waits for the logs being read and reads no more.
  ~LogReadAhead();
  LogReadAhead(const LogReadAhead&) = delete;
  LogReadAhead& operator=(const LogReadAhead&) = delete;

  // The node's log as read ahead, waiting until it has been read; nullptr
  // when it was not to be read ahead, or no thread could be started (the
  // caller reads it itself then). Once per node.
  NodeRead* Take(int node);

 private:
  enum class State { kWaiting, kReading, kDone, kTaken };
  struct Slot {
    LogToRead log;
    State state = State::kWaiting;
    NodeRead read;
  };
  void Work();

  const RunContext& run_;
  const ActivityJob job_;
  const LogSearch search_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable done_;
  size_t next_ = 0;  // the next slot a thread looks at
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Starts reading the logs of job's selected nodes as they are found now, on
// the run's threads; nullptr when the run has only one. A node whose record
// cannot be read here is left to its turn, which meets the same failure in
// its place. config is only read.
std::unique_ptr<LogReadAhead> StartLogReadAhead(const RunContext& run, ConfigFile& config,
                                                const ActivityJob& job);

}  // namespace vornix::activity
