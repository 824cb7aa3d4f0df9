// Shared helpers of the trimming tests: activity log texts, a directory
// with one node's log, the state of all its files, and child processes
// (writers, a trim that is stopped at a step).
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/stamp.h"
#include "generator/activity/trim/log_trimmer.h"
#include "platform/env.h"
#include "tests/support/temp_dir.h"

namespace vornix::activity::trimming {

inline const std::string kDashes(80, '-');

// Log text with CR LF line ends.
struct LogText {
  std::string text;
  LogText& Line(std::string_view line);
  // A call: separator, header (time first, date MM/DD/YY last), content lines.
  LogText& Call(std::string_view time, std::string_view date, std::string_view who,
                std::vector<std::string> content = {"Logoff"});
  static std::string Header(std::string_view time, std::string_view date, std::string_view who);
};

// The cutoff of a trim run on the given day keeping `days` days, as the
// driver computes it from the run's date.
PackedStamp CutoffFor(int year, int month, int day, int days);

// A log of old and new calls around a cutoff of 05/05/1992.
std::string MayLog();
inline PackedStamp MayCutoff() {
  return CutoffFor(1992, 5, 6, 1);
}

// Every entry of a directory (links as "-> target") with its bytes.
using DirState = std::map<std::string, std::string>;
DirState StateOf(const std::string& dir);

// A node's directory around a trim of MayLog(): the log beside an older
// backup before; the trimmed log, with the untrimmed one as its backup when
// kept, after.
inline const std::string kOlderBackup = "older backup\r\n";
DirState MayBefore();
DirState MayAfter(bool backup);

// A temporary directory holding ACTIVITY.001.
class NodeDir {
 public:
  explicit NodeDir(std::string_view log = {});
  std::string LogName() const { return dir_ / "ACTIVITY.001"; }
  TrimFiles Files() const { return TrimFilesFor(LogName()); }
  std::string Log() const { return dir_.Read("ACTIVITY.001"); }
  std::string Read(std::string_view name) const { return dir_.Read(name); }
  bool Has(std::string_view name) const { return dir_.Exists(name); }
  void Write(std::string_view name, std::string_view bytes) const { dir_.Write(name, bytes); }
  DirState State() const { return StateOf(dir_.path()); }
  TrimResult Trim(bool backup, const TrimOptions& options = {}) const;
  // The same with the files of env (a test Env that injects faults).
  TrimResult Trim(Env& env, bool backup, const TrimOptions& options) const;
  const testing::TempDir& dir() const { return dir_; }

 private:
  testing::TempDir dir_;
};

// Runs fn in a child process and returns how it ended: its exit code, or
// 128 + the signal that ended it.
int InChild(const std::function<int()>& fn);

// A child process; stopped with SIGKILL and reaped when it goes.
class Child {
 public:
  explicit Child(const std::function<int()>& fn);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Waits for the end: exit code or 128 + signal.
  int Wait();
  // True until the child has ended (it is not reaped here).
  bool Running() const;
  void Kill();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// One numbered call as a writer appends it ("Call <tag><n>" is its content line).
std::string NumberedCall(std::string_view tag, int n);
// The numbers of the "Call <tag><n>" lines in text, in order.
std::vector<int> CallNumbers(std::string_view text, std::string_view tag);

// Waits until a lease break has reached this process (the SIGIO was
// caught); false after the time limit.
bool WaitForLeaseBreak(int milliseconds = 5000);

}  // namespace vornix::activity::trimming
