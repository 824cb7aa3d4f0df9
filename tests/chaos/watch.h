// The checks the chaos test makes between runs, on the files of a live BBS
// and what the runs wrote, and what they remember from one round to the next.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/chaos/live_bbs.h"

namespace vornix::chaos {

// "1, 2, 3, ..." for the first few numbers.
std::string Numbers(const std::vector<int64_t>& numbers, size_t shown = 8);

// The lines of the runs' outputs that name one of the node's files (what
// their trims and recoveries did to them), and run-time errors.
std::string LinesAbout(const std::vector<std::string>& outputs, const std::string& logName);

// What went wrong, by kind: how often and the first few cases, so that a bad
// run reports a few lines rather than thousands.
class Findings {
 public:
  void Add(const std::string& kind, const std::string& detail);
  bool Empty() const { return order_.empty(); }
  bool Has(const std::string& kind) const { return kinds_.count(kind) > 0; }
  void Report() const;  // one test failure per kind

 private:
  struct Kind {
    int count = 0;
    std::vector<std::string> examples;
  };
  std::map<std::string, Kind> kinds_;
  std::vector<std::string> order_;
};

// The checks made between runs, and what they remember from one to the next.
class Watch {
 public:
  Watch(const LiveBbs& bbs, Findings& findings,
        const std::map<int, std::unique_ptr<WriterProcess>>& writers);

  // The calls that may be in the node's files by now.
  int64_t StartedSoFar(int node) const;

  // writersLive: writers may be in the middle of a call right now.
  // outputs: what each run of the round wrote (standard output and error).
  void Check(const std::string& when, bool writersLive, const std::vector<std::string>& outputs);

  // What the last checks saw of the node's files and what the runs before
  // them said, up to the first check that found no old call: the sequence
  // that led to a loss.
  std::string History(int node) const;

  // The old calls seen in a backup.
  const std::set<int64_t>& OldInBackups(int node) const {
    return nodes_[size_t(node)].oldInBackups;
  }

 private:
  struct NodeState {
    bool backupSeen = false;
    int64_t counted = 0;
    std::set<int64_t> oldInBackups;
    // Old calls under the old log's second name at the last check; at the
    // next they must be in the log or the backup, or still there.
    std::set<int64_t> oldInSecondName;
    std::vector<std::string> history;  // the last few checks
    bool oldGone = false;  // no old call was in any of the node's files at the last check
  };

  void CheckCounts(const std::string& when, const std::optional<std::string>& config, int node);
  void CheckFiles(const std::string& when, bool live, const std::string& said, int node);
  // "240 calls, 120 old"; adds the old calls to old.
  std::string Summary(const std::vector<int64_t>& numbers, int node, int64_t& old) const;
  // Keeps the last checks up to the one that found no old call any more.
  static void Remember(NodeState& state, const std::string& line, bool noOldSeen);
  std::vector<int64_t> CheckText(const std::string& what, const std::string& text, int node,
                                 bool live, const std::string& when);

  const LiveBbs& bbs_;
  Findings& findings_;
  const std::map<int, std::unique_ptr<WriterProcess>>& writers_;
  std::vector<NodeState> nodes_;
  std::string head_;
  size_t lastSize_ = 0;
};

}  // namespace vornix::chaos
