/*
 * Compares a BBS's files between vornix runs with what earlier checks saw, and gathers broken
 * rules as findings. The constructor takes the configuration's head and size as the baseline, so
 * that file must exist by then. Check reads the configuration, then goes node by node through the
 * counts, the log, the backup and the old log's second name. What it learns of a node stays in
 * that node's state for the next check, so checks must follow the order of the runs. Findings
 * become test failures only when Report is called.
 */
#include "tests/chaos/watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace vornix::chaos {

// With shown = 3, the numbers 4, 5, 6, 7 give "4, 5, 6, ..."; the dots appear only when something
// was left out.
std::string Numbers(const std::vector<int64_t>& numbers, size_t shown) {
  std::string s;
  for (size_t i = 0; i < numbers.size() && i < shown; ++i)
    s += (i ? ", " : "") + std::to_string(numbers[i]);
  if (numbers.size() > shown) s += ", ...";
  return s;
}

std::string LinesAbout(const std::vector<std::string>& outputs, const std::string& logName) {
  // The suffix with its dot, ".001" for "Activity.001", picks out the node. A name without a dot
  // would make substr throw.
  const std::string number = logName.substr(logName.rfind('.'));
  std::string lines;
  for (const std::string& output : outputs) {
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const bool aboutNode =
          line.find("Activ") != std::string::npos && line.find(number) != std::string::npos;
      // A runtime error line need not name a log, so it is taken for whichever node is asked
      // about.
      if (aboutNode || line.find("Runtime error") != std::string::npos) {
        lines += (lines.empty() ? "" : "; ") + line;
      }
    }
  }
  return lines;
}

void Findings::Add(const std::string& kind, const std::string& detail) {
  auto [it, fresh] = kinds_.try_emplace(kind);
  if (fresh) order_.push_back(kind);
  // The count goes on after the third example: five Adds of one kind report "5 time(s)" with three
  // details.
  if (++it->second.count <= 3) it->second.examples.push_back(detail);
}

void Findings::Report() const {
  for (const std::string& kind : order_) {
    const Kind& k = kinds_.at(kind);
    std::string text = kind + ": " + std::to_string(k.count) + " time(s)";
    for (const std::string& e : k.examples) text += "\n    " + e;
    // ADD_FAILURE does not end the test, so the remaining kinds are still reported, in the order
    // they first occurred.
    ADD_FAILURE() << text;
  }
}

Watch::Watch(const LiveBbs& bbs, Findings& findings,
             const std::map<int, std::unique_ptr<WriterProcess>>& writers)
    : bbs_(bbs), findings_(findings), writers_(writers), nodes_(size_t(bbs.Nodes()) + 1) {
  const std::string config = *ReadIfExists(bbs.ConfigPath());
  head_ = config.substr(0, kConfigHead);
  lastSize_ = config.size();
}

// An upper bound on the calls that can be in the files. It uses Started, not Written, because the
// call under way may already be in the log and counted: 240 seeded and 11 started give 251.
int64_t Watch::StartedSoFar(int node) const {
  auto w = writers_.find(node);
  return bbs_.Plan(node).Seeded() + (w != writers_.end() ? w->second->Started() : 0);
}

void Watch::Check(const std::string& when, bool writersLive,
                  const std::vector<std::string>& outputs) {
  std::optional<std::string> config = ReadIfExists(bbs_.ConfigPath());
  if (!config) {
    findings_.Add("the configuration is missing between runs", when);
  } else {
    if (config->size() < lastSize_) {
      findings_.Add("the configuration got shorter", when + ": " + std::to_string(lastSize_) +
                                                         " -> " + std::to_string(config->size()) +
                                                         " bytes");
    }
    // Keeps the largest size seen, so a file that shrank is reported at later checks too until it
    // has grown back.
    lastSize_ = std::max(lastSize_, config->size());
    if (config->substr(0, kConfigHead) != head_) {
      findings_.Add("the configuration's main record or search data changed", when);
    }
  }
  for (int n = 1; n <= bbs_.Nodes(); ++n) {
    CheckCounts(when, config, n);
    // Only a log with a writer still running may end in an unfinished call; elsewhere such a tail
    // is a fault.
    const bool live = writersLive && bbs_.Plan(n).writer != Writer::kNone;
    CheckFiles(when, live, LinesAbout(outputs, bbs_.LogName(n)), n);
  }
}

void Watch::CheckCounts(const std::string& when, const std::optional<std::string>& config, int n) {
  NodeState& state = nodes_[size_t(n)];
  const std::string node = "node " + std::to_string(n);
  // The writer's count only grows, so reading it second keeps it an upper bound. Read first, it
  // could miss calls appended and counted in between, and a correct total would look too high.
  const int64_t written = StartedSoFar(n);  // read after the configuration
  if (!config) return;
  std::optional<BaudCounts> counts = RecordCounts(*config, n);
  if (!counts) {
    findings_.Add("a node record is missing from the configuration", when + ": " + node);
    return;
  }
  const int64_t total = Total(*counts);
  if (total > written) {
    findings_.Add("more calls counted than were written (a call counted twice)",
                  when + ": " + node + " counts " + std::to_string(total) + " of " +
                      std::to_string(written) + " written");
  }
  if (total < state.counted) {
    findings_.Add(
        "a node's counts went down",
        when + ": " + node + " " + std::to_string(state.counted) + " -> " + std::to_string(total));
  }
  // The highest total stays the mark: after 250, totals of 240 and then 245 are both reported as
  // going down.
  state.counted = std::max(state.counted, total);
}

void Watch::CheckFiles(const std::string& when, bool live, const std::string& said, int n) {
  NodeState& state = nodes_[size_t(n)];
  const std::string node = "node " + std::to_string(n);
  // Old calls a stopped trim left under the old log's second name at the
  // last check: the run since has made that file the backup (it does not
  // trim that log again in the same run), put it back as the log, or left
  // it as it was.
  const std::set<int64_t> leftUnderSecondName = std::move(state.oldInSecondName);
  // A moved-from set has no guaranteed content, so it is emptied before this check fills it again.
  state.oldInSecondName.clear();
  std::set<int64_t> oldFound;

  std::string seen = "log ";
  // Summary adds to this for the log, the backup and the second name; zero at the end means no old
  // call was seen in the three.
  int64_t oldSeen = 0;
  std::optional<std::string> log = ReadIfExists(bbs_.LogPath(n));
  if (!log) {
    findings_.Add("a log is missing between runs", when + ": " + node);
    seen += "missing";
  } else {
    const std::vector<int64_t> numbers = CheckText("log", *log, n, live, when);
    for (int64_t k : numbers) {
      if (bbs_.IsOld(n, k)) oldFound.insert(k);
    }
    seen += Summary(numbers, n, oldSeen);
  }
  seen += ", backup ";
  std::optional<std::string> backup = ReadIfExists(bbs_.BackupPath(n));
  if (!backup) {
    if (state.backupSeen)
      findings_.Add("a backup vanished after it had existed", when + ": " + node);
    seen += "none";
  } else {
    state.backupSeen = true;
    // A writer that keeps an old log open may still be appending to it.
    const std::vector<int64_t> numbers = CheckText("backup", *backup, n, live, when);
    for (int64_t k : numbers) {
      if (!bbs_.IsOld(n, k)) continue;
      state.oldInBackups.insert(k);
      oldFound.insert(k);
    }
    seen += Summary(numbers, n, oldSeen);
  }
  if (std::optional<std::string> second = ReadIfExists(bbs_.OldLogPath(n))) {
    const std::vector<int64_t> numbers =
        CheckText("second name of the old log", *second, n, live, when);
    for (int64_t k : numbers) {
      if (!bbs_.IsOld(n, k)) continue;
      state.oldInSecondName.insert(k);
      oldFound.insert(k);
    }
    seen += ", " + bbs_.OldLogName(n) + " " + Summary(numbers, n, oldSeen);
  }
  for (const std::string& name : bbs_.LeftoverNames(n)) {
    if (name != bbs_.OldLogName(n)) seen += ", " + name;
  }
  // Must come before the search for lost calls, so that the history printed with a finding
  // includes this check.
  Remember(state, when + ": " + seen + (said.empty() ? "" : "; the runs said: " + said),
           oldSeen == 0);
  std::vector<int64_t> gone;
  // A call counts as kept if it turned up in the log, the backup or still under the second name.
  // With 1, 2, 3 left there last time and only 2, 3 found now, call 1 is gone.
  for (int64_t k : leftUnderSecondName) {
    if (!oldFound.count(k)) gone.push_back(k);
  }
  if (!gone.empty()) {
    findings_.Add("old calls under the old log's second name did not reach the backup",
                  when + ": " + node + ", " + std::to_string(gone.size()) + " calls, " +
                      Numbers(gone) + "; what the checks saw of it:" + History(n));
  }
}

std::string Watch::History(int node) const {
  std::string text;
  for (const std::string& line : nodes_[size_t(node)].history) text += "\n      " + line;
  return text;
}

// Adds this text's old calls to the caller's running sum instead of replacing it.
std::string Watch::Summary(const std::vector<int64_t>& numbers, int node, int64_t& old) const {
  const auto count =
      std::count_if(numbers.begin(), numbers.end(), [&](int64_t k) { return bbs_.IsOld(node, k); });
  old += count;
  return std::to_string(numbers.size()) + " calls, " + std::to_string(count) + " old";
}

void Watch::Remember(NodeState& state, const std::string& line, bool noOldSeen) {
  if (state.oldGone) return;
  constexpr size_t kKept = 6;
  if (state.history.size() == kKept) state.history.erase(state.history.begin());
  state.history.push_back(line);
  // Set after the line is stored, so the first check without old calls is the last one kept. Later
  // checks then can't push out the six lines that show how the old calls went.
  state.oldGone = noOldSeen;
}

// Returns the numbers as parsed, repeats included, even after a fault, so the caller can still
// follow the calls that were readable.
std::vector<int64_t> Watch::CheckText(const std::string& what, const std::string& text, int node,
                                      bool live, const std::string& when) {
  const std::string where = when + ": " + what + " of node " + std::to_string(node);
  ParsedLog parsed = bbs_.Parse(node, text, live);
  if (!parsed.error.empty()) {
    findings_.Add("a " + what + " is partial or garbled between runs", where + ", " + parsed.error);
  }
  std::set<int64_t> seen;
  std::vector<int64_t> twice;
  for (int64_t k : parsed.numbers) {
    // Insertion fails from the second sighting on, so a call present three times is listed twice.
    if (!seen.insert(k).second) twice.push_back(k);
  }
  if (!twice.empty()) {
    findings_.Add("a " + what + " holds a call twice", where + ": calls " + Numbers(twice));
  }
  return parsed.numbers;
}

}  // namespace vornix::chaos
