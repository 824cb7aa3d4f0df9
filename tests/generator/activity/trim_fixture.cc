/*
 * Log texts are built by chaining Line and Call, and MayLog with MayCutoff gives the one log and
 * cutoff that the expected states are made from. NodeDir puts a text on disk and trims it through
 * an Env, and StateOf reads the whole directory back into a map, so a single comparison also
 * catches stray files. Child forks a function and keeps its end in status_, which stays negative
 * until Wait has reaped it; Kill, Running and the destructor look at it before they touch the pid.
 */
#include "tests/generator/activity/trim_fixture.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/day_number.h"
#include "generator/activity/trim/trim_text.h"
#include "platform/env.h"
#include "platform/log_lease.h"

namespace vornix::activity::trimming {

LogText& LogText::Line(std::string_view line) {
  text += std::string(line) + "\r\n";
  return *this;
}

LogText& LogText::Call(std::string_view time, std::string_view date, std::string_view who,
                       std::vector<std::string> content) {
  Line(std::string(40, '-'));
  Line(Header(time, date, who));
  for (const std::string& c : content) Line(c);
  return *this;
}

std::string LogText::Header(std::string_view time, std::string_view date, std::string_view who) {
  return std::string(time) + " " + std::string(who) + " [2] Springfield at 14400 on " +
         std::string(date);
}

PackedStamp CutoffFor(int year, int month, int day, int days) {
  return CutoffStamp(CutoffDate({year, month, day}, days));
}

// Two calls are from earlier days, and the two around midnight test the edge: with MayCutoff the
// 00:00 call is dropped and the 00:01 call is the first to stay.
std::string MayLog() {
  LogText log;
  log.Line("Log started by the BBS").Line("");
  log.Call("10:00", "04/30/92", "Old Caller");
  log.Call("23:59", "05/04/92", "Late Caller", {"Downloaded FILE.ZIP", "(CPS = 1650)"});
  log.Call("00:00", "05/05/92", "Midnight Caller");
  log.Call("00:01", "05/05/92", "First Kept");
  log.Call("18:00", "05/05/92", "Evening Caller", {"New user added"});
  log.Call("07:00", "05/06/92", "Morning Caller");
  return log.text;
}

DirState MayBefore() {
  return {{"ACTIVITY.001", MayLog()}, {"ACTIVVRX.001", kOlderBackup}};
}

// The log's text comes from TrimmedText itself, so this state checks how the files end up and not
// whether the text is right. Without a backup the older one is expected to be gone too.
DirState MayAfter(bool backup) {
  DirState state{{"ACTIVITY.001", TrimmedText(MayLog(), MayCutoff())}};
  if (backup) state["ACTIVVRX.001"] = MayLog();
  return state;
}

DirState StateOf(const std::string& dir) {
  DirState state;
  DIR* d = opendir(dir.c_str());
  if (!d) return state;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string path = dir + "/" + name;
    struct stat st;
    // lstat looks at a link itself, so a link to nowhere is still listed; an entry that vanished
    // since readdir is skipped.
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      char target[4096];
      ssize_t n = readlink(path.c_str(), target, sizeof target);
      // readlink adds no terminating NUL, so the length comes from its result; a failed call gives
      // an empty target.
      state[name] = "-> " + std::string(target, n > 0 ? size_t(n) : 0);
    } else if (S_ISDIR(st.st_mode)) {
      state[name] = "<dir>";
    } else {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      state[name] = s.str();
    }
  }
  closedir(d);
  return state;
}

NodeDir::NodeDir(std::string_view log) {
  dir_.Write("ACTIVITY.001", log);
}

TrimResult NodeDir::Trim(bool backup, const TrimOptions& options) const {
  HostEnv host;
  return Trim(host, backup, options);
}

TrimResult NodeDir::Trim(Env& env, bool backup, const TrimOptions& options) const {
  TrimRequest request;
  request.files = Files();
  request.cutoff = MayCutoff();
  request.backup = backup;
  return TrimActivityLog(env, request, options);
}

int InChild(const std::function<int()>& fn) {
  Child child(fn);
  return child.Wait();
}

Child::Child(const std::function<int()>& fn) {
  pid_ = fork();
  if (pid_ == 0) {
    int code = 99;
    // An exception must not leave this block, or the forked copy would go on running the parent's
    // tests.
    try {
      code = fn();
    } catch (...) {
      code = 98;
    }
    // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
    // whose text could otherwise come out twice.
    _exit(code);
  }
}

Child::~Child() {
  // A child already waited for is left alone, since its pid may belong to another process by now.
  if (pid_ > 0 && status_ < 0) {
    Kill();
    Wait();
  }
}

int Child::Wait() {
  if (status_ >= 0) return status_;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Both forms are zero or more, which marks the child as reaped; an end by SIGKILL (9) gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

bool Child::Running() const {
  if (status_ >= 0) return false;
  siginfo_t info{};
  // WNOWAIT leaves an ended child for Wait to collect. With WNOHANG a child still running gives 0
  // and an si_pid of 0.
  return waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

void Child::Kill() {
  if (pid_ > 0 && status_ < 0) kill(pid_, SIGKILL);
}

std::string NumberedCall(std::string_view tag, int n) {
  return std::string(40, '-') + "\r\n" + LogText::Header("12:00", "05/06/92", "Writer") +
         "\r\nCall " + std::string(tag) + std::to_string(n) + "\r\n";
}

std::vector<int> CallNumbers(std::string_view text, std::string_view tag) {
  std::vector<int> numbers;
  // The leading line feed ties the match to a line start: with tag "R", a line "Call R12" gives
  // 12.
  const std::string key = "\nCall " + std::string(tag);
  for (size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
    size_t from = at + key.size();
    size_t end = text.find('\r', from);
    // Without a CR the last line is unfinished, so its number is not counted.
    if (end == std::string_view::npos) break;
    const std::string digits(text.substr(from, end - from));
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
      ADD_FAILURE() << "a call line cut: "
                    << ::testing::PrintToString(
                           std::string(text.substr(at, std::min<size_t>(200, text.size() - at))));
      continue;
    }
    numbers.push_back(std::stoi(digits));
  }
  return numbers;
}

bool WaitForLeaseBreak(int milliseconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!TakeLeaseBreakNote()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace vornix::activity::trimming
