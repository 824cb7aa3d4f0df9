// A sample BBS whose activity logs hold numbered calls, for running the built
// vornix as a black box while nodes write their logs: the calls' text, the
// logs and node records read back, vornix started on a fixed date, writer
// processes that append calls, and the locks a process holds.
//
// Every figure the checks need is read from the files at the byte offsets
// the configuration file has on disk, not through the code under test.
#pragma once

#include <sys/types.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vornix::chaos {

// A local date and time in whole minutes, counted from 1 January 1970 00:00.
using Minute = int64_t;
Minute MinuteOf(int year, int month, int day, int hour = 0, int minute = 0);

// How a node's writer appends to its log.
enum class Writer {
  kNone,
  kOpenEachCall,  // opens the log, appends one call, closes it
  kHoldOpen,      // opens the log once (O_APPEND) and keeps it open
};

// The calls of one node's log, numbered 1, 2, ... in strictly ascending
// minutes: first the seeded ones, then those a writer appends, one minute apart.
struct NodePlan {
  int node = 1;
  Writer writer = Writer::kNone;
  std::vector<Minute> seeded;  // minute of call k at seeded[k - 1]
  Minute firstWritten = 0;     // minute of call seeded.size() + 1
  Minute lastAllowed = 0;      // no call is later than this

  int64_t Seeded() const { return int64_t(seeded.size()); }
  // How many calls a writer may append before reaching lastAllowed.
  int64_t WriterBudget() const { return lastAllowed - firstWritten + 1; }
  Minute MinuteOfCall(int64_t number) const;
};

struct Call {
  std::string text;  // separator, header line, content line, each ending in CR LF
  int baudEntry;     // 0..4: the one BaudOutput text its header names
};

// A log or backup read back: the numbered calls in file order. Reading goes
// on after a malformed call, from the next separator line.
struct ParsedLog {
  std::vector<int64_t> numbers;
  // The last call is still being written (only allowed where a writer appends).
  bool tailInFlight = false;
  std::string error;  // the first fault; empty when the text parses
};

using BaudCounts = std::array<int64_t, 5>;

class LiveBbs {
 public:
  struct Options {
    int nodes = 4;
    int daysToTrim = 30;
    int oldCalls = 120;  // seeded calls older than the cutoff, per node
    int newCalls = 120;  // seeded calls newer than the cutoff, per node
    std::map<int, Writer> writers;
  };
  explicit LiveBbs(const Options& options);

  const std::string& Root() const { return root_; }  // the BBS directory, no "/" at the end
  std::string ConfigPath() const { return root_ + "/VORNIXNT.CFG"; }
  std::string LogPath(int node) const;
  std::string LogName(int node) const;  // "Activity.001", as the runs' lines name it
  // The backup of the untrimmed log beside it.
  std::string BackupPath(int node) const;
  // The old log's second name while a trim swaps the texts; the trim, or the
  // next run's recovery, makes it the backup.
  std::string OldLogPath(int node) const;
  std::string OldLogName(int node) const;
  // Which of the names a trim uses beside the log while it works are there.
  std::vector<std::string> LeftoverNames(int node) const;
  int Nodes() const { return options_.nodes; }
  const NodePlan& Plan(int node) const { return plans_.at(size_t(node - 1)); }
  // Calls before this minute are older than the trimming's cutoff.
  Minute Cutoff() const { return cutoff_; }
  bool IsOld(int node, int64_t number) const;

  Call CallOf(int node, int64_t number) const;
  // What the configuration's records must count for calls 1..calls of a node.
  BaudCounts ExpectedCounts(int node, int64_t calls) const;
  ParsedLog Parse(int node, std::string_view text, bool tailMayBeInFlight) const;

  // Appends calls from..to (inclusive) to the node's log, one open and close.
  void Append(int node, int64_t from, int64_t to) const;

 private:
  Options options_;
  testing::TempDir dir_;
  std::string root_;
  Minute cutoff_ = 0;
  std::vector<NodePlan> plans_;
  std::vector<std::string> bauds_;  // the configuration's five BaudOutput texts
};

// The node's BaudCalls (five counts) in a configuration file's bytes; nothing
// when the file does not hold the node's whole record.
std::optional<BaudCounts> RecordCounts(const std::string& config, int node);
int64_t Total(const BaudCounts& counts);
// The first 3697 bytes, which vornix never writes.
inline constexpr size_t kConfigHead = 3697;

// The fixed date every run sees: 20 June 2026, 22:00 (faked clock).
inline constexpr int kRunYear = 2026, kRunMonth = 6, kRunDay = 20, kRunHour = 22;

// One vornix process started in the background on the fixed date.
class VornixProcess {
 public:
  VornixProcess(const std::string& cwd, const std::string& captureDir, int slot);
  ~VornixProcess();
  VornixProcess(const VornixProcess&) = delete;
  VornixProcess& operator=(const VornixProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Reaps the process if it has ended; true when it has.
  bool Poll();
  void Kill();
  // Waits (killing it after the time limit) and reads its output.
  void Wait(std::chrono::seconds limit = std::chrono::seconds(60));

  bool ended() const { return ended_; }
  bool killedByUs() const { return killed_; }
  bool timedOut() const { return timedOut_; }
  int status() const { return status_; }  // as waitpid gives it
  double seconds() const { return seconds_; }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  // "exit 0", "killed by signal 9", ...
  std::string Outcome() const;

 private:
  pid_t pid_ = -1;
  std::string outPath_, errPath_;
  std::chrono::steady_clock::time_point started_;
  bool ended_ = false, killed_ = false, timedOut_ = false;
  int status_ = 0;
  double seconds_ = 0;
  std::string out_, err_;
};

// The environment entries ("NAME=value") that make vornix see the fixed date.
std::vector<std::string> FixedDateEnv();
// The libfaketime library those entries preload; empty when it is missing.
std::string FakeTimeLibrary();

// A child process that appends numbered calls to one node's log until it is
// stopped, spreading its minutes over `seconds` so it never runs out.
class WriterProcess {
 public:
  WriterProcess(const LiveBbs& bbs, int node, double seconds);
  ~WriterProcess();
  WriterProcess(const WriterProcess&) = delete;
  WriterProcess& operator=(const WriterProcess&) = delete;

  // Calls appended so far (each one whole in the file it was written to).
  int64_t Written() const;
  // Calls that may be in a file by now: those appended and the one under way.
  int64_t Started() const;
  // Stops the writer and waits for it; the calls it appended, and an error
  // text if a write failed or it did not stop.
  int64_t Stop(std::string& error);

 private:
  struct Shared {
    std::atomic<int64_t> written;
    std::atomic<int64_t> started;
    std::atomic<int> stop;
    std::atomic<int> error;  // errno of a failed open or write
  };
  Shared* shared_ = nullptr;
  pid_t pid_ = -1;
};

// True when /proc/locks shows pid holding a lock (not a lease) on a file, or
// an open-file lock on one of the files under dir.
bool HoldsLock(pid_t pid, const std::string& dir);

// Name, inode, size, mode and modification time of every file under dir,
// one line each, without opening any of them (so no lease is broken).
std::map<std::string, std::string> StatTree(const std::string& dir);

// A file's bytes; nothing when it does not exist.
std::optional<std::string> ReadIfExists(const std::string& path);

}  // namespace vornix::chaos
