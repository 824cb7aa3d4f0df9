/*
 * Builds a small BBS on disk whose logs hold numbered calls, runs vornix on it under a fixed
 * clock, lets forked writers append to the logs, and reads logs and records back. The text of a
 * call follows from its node and number alone, so that the constructor, the writers, Parse and
 * ExpectedCounts agree without keeping a list of what was written. The constructor fills the baud
 * texts and the plans before it asks for the first call, since both are needed to compose one.
 * Writers inherit the finished object through fork and report their progress in shared memory,
 * while runs of vornix leave their output in files that are read once they have ended.
 */
#include "tests/chaos/live_bbs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <tuple>

extern char** environ;

namespace vornix::chaos {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

namespace {

// Where the configuration file keeps what the checks read.
constexpr size_t kDaysToTrimOffset = 18;          // main record, one byte
// Entry i starts at 2658 + 8 * i with its length byte, so the second one is at 2666 and its
// characters at 2667.
constexpr size_t kBaudOutputOffset = 2497 + 161;  // search data: 5 texts of capacity 7
constexpr size_t kBaudOutputField = 8;            // length byte and 7 characters
// Node 1's record starts at 3697, node 4's at 4357.
constexpr size_t kNodeRecordBase = 3477;          // node n's record at 3477 + 220 * n
constexpr size_t kNodeRecordSize = 220;
constexpr size_t kBaudCallsOffset = 8;  // in the record: 5 little-endian LongInts

// Parse knows a separator by its first dash alone, so no other line of a call may begin with one.
constexpr std::string_view kSeparator =
    "------------------------------------------------------------------------";
// The third line of a call reads like "   Chaos call 000042 of node 002". The numbers have fixed
// widths, six and three digits, and Parse finds them by position.
constexpr std::string_view kContentPrefix = "   Chaos call ";
constexpr std::string_view kContentNode = " of node ";
// Caller names without digits, so that no header names a baud text by chance.
constexpr std::string_view kCallers[] = {"Ada Byron", "Alan Mathison", "Grace Brewster",
                                         "Ken Lane"};

// Zeros are put in front up to the width, so 7 in width 3 gives "007". A longer number is kept
// whole, not cut.
std::string Pad(int64_t value, int width) {
  std::string s = std::to_string(value);
  if (int(s.size()) < width) s.insert(0, size_t(width - int(s.size())), '0');
  return s;
}

std::string TwoDigits(int value) {
  return Pad(value, 2);
}

struct Civil {
  int year, month, day, hour, minute;
};

Civil CivilOf(Minute m) {
  using namespace std::chrono;
  // The division must round down, while C++ rounds towards zero, hence the shift for negative
  // minutes. Minute -1 gives day (-1 - 1439) / 1440 = -1 and 1439 minutes into it, which is 23:59
  // on the day before the epoch.
  const int64_t dayCount = m >= 0 ? m / 1440 : (m - 1439) / 1440;
  const int64_t inDay = m - dayCount * 1440;
  year_month_day ymd{sys_days{days{dayCount}}};
  return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), int(inDay / 60),
          int(inDay % 60)};
}

// The whole text must be a number that fits: an empty text, a space, a trailing character or an
// overflow gives false. value may have been changed even then, so callers use it only after true.
bool ReadNumber(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ReadTwo(std::string_view line, size_t at, int& value) {
  int64_t v = 0;
  // The length is tested first because substr throws when the start lies past the end of the line.
  if (at + 2 > line.size() || !ReadNumber(line.substr(at, 2), v)) return false;
  value = int(v);
  return true;
}

// The minute a header line names: "HH:MM ... MM/DD/YY".
std::optional<Minute> HeaderMinute(std::string_view line) {
  // The time is read from the front and the date from the back, since the caller and the baud text
  // between them vary in length. In a line of n characters the month is at n - 8, the day at n - 5
  // and the year at n - 2.
  int hour, minute, month, day, year;
  const size_t n = line.size();
  // Fourteen characters are the least that hold a time of five, a date of eight and something
  // between them. The test comes first, so that line[2] and n - 8 stay within the line.
  if (n < 14 || line[2] != ':' || !ReadTwo(line, 0, hour) || !ReadTwo(line, 3, minute) ||
      !ReadTwo(line, n - 8, month) || !ReadTwo(line, n - 5, day) || !ReadTwo(line, n - 2, year)) {
    return std::nullopt;
  }
  return MinuteOf(2000 + year, month, day, hour, minute);
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool WriteAll(int fd, std::string_view bytes) {
  // One write per call, as a BBS appends a finished call; a short write is an error.
  ssize_t n = write(fd, bytes.data(), bytes.size());
  // A failed write returns -1, which never equals the size, so one comparison covers both the
  // failure and the short write.
  return n == ssize_t(bytes.size());
}

// libfaketime keeps a shared memory object and a semaphore per process,
// named by its pid, and removes them when the process exits normally; a
// process killed with SIGKILL leaves them behind, and a later process that
// gets the same pid then fails to start ("shm_open failed: File exists").
// Called only while pid is this process or an unreaped child, so that the
// names cannot belong to a live process.
void RemoveFakeTimeLeftovers(pid_t pid) {
  const std::string id = std::to_string(pid);
  // The results are ignored because the names are usually not there: a process that exited
  // normally has removed them.
  unlink(("/dev/shm/faketime_shm_" + id).c_str());
  unlink(("/dev/shm/sem.faketime_sem_" + id).c_str());
}

}  // namespace

// Counts minutes from 1970-01-01 00:00 without any time zone, the inverse of CivilOf. For example
// 01:05 on 1970-01-02 is 1440 + 65 = 1505.
Minute MinuteOf(int year, int month, int day, int hour, int minute) {
  using namespace std::chrono;
  const sys_days d{std::chrono::year{year} / month / day};
  return Minute(d.time_since_epoch().count()) * 1440 + hour * 60 + minute;
}

// Numbers start at 1. Seeded calls have their minutes in the list, and later ones follow a minute
// apart: with 5 seeded calls, call 6 is at firstWritten and call 8 at firstWritten + 2. Within a
// node a minute thus tells which call it belongs to, which Parse relies on.
Minute NodePlan::MinuteOfCall(int64_t number) const {
  if (number >= 1 && number <= Seeded()) return seeded[size_t(number - 1)];
  return firstWritten + (number - Seeded() - 1);
}

LiveBbs::LiveBbs(const Options& options) : options_(options), root_(dir_ / "bbs") {
  const Minute run = MinuteOf(kRunYear, kRunMonth, kRunDay, kRunHour);
  const Minute cutoffDay = MinuteOf(kRunYear, kRunMonth, kRunDay) - options.daysToTrim * 1440;
  cutoff_ = cutoffDay + 1;  // a call at 00:00 on the cutoff date is old, one at 00:01 is not

  const std::string now = std::to_string(kRunYear) + "-" + TwoDigits(kRunMonth) + "-" +
                          TwoDigits(kRunDay) + " " + TwoDigits(kRunHour - 1) + ":00";
  testing::ProgramResult made = testing::RunProgram(
      "vornixsample",
      {root_, "--nodes", std::to_string(options.nodes), "--users", "40", "--files", "60", "--areas",
       "3", "--days", "1", "--calls-per-node", "0", "--now", now},
      dir_.path());
  if (made.exitCode != 0) throw std::runtime_error("vornixsample failed: " + made.err);

  std::string config = *ReadIfExists(ConfigPath());
  // The setting is a single byte, so daysToTrim has to fit into one.
  config[kDaysToTrimOffset] = char(options.daysToTrim);
  WriteWhole(ConfigPath(), config);
  for (size_t i = 0; i < 5; ++i) {
    const size_t at = kBaudOutputOffset + i * kBaudOutputField;
    // The length is limited to the 7 characters of the field, so that a larger length byte cannot
    // pull in the next entry. Empty texts are kept as well, because the position in bauds_ is also
    // the position of the count in a node record.
    const size_t length = std::min<size_t>(uint8_t(config[at]), kBaudOutputField - 1);
    bauds_.push_back(config.substr(at + 1, length));
  }

  // Old calls spread over the ten days before the cutoff date; new ones a
  // minute apart from an hour after its start; the writers go on from there.
  const Minute oldSpan = 10 * 1440;
  // With 9 old calls the step is 14400 / 10 = 1440 minutes, one call a day, the last a day before
  // the cutoff date. Dividing by one more than the number of calls keeps the last one off the
  // cutoff date itself. The minimum of 1 keeps the step from becoming 0.
  const Minute oldStep = std::max<Minute>(1, oldSpan / (options.oldCalls + 1));
  for (int n = 1; n <= options.nodes; ++n) {
    NodePlan plan;
    plan.node = n;
    auto w = options.writers.find(n);
    plan.writer = w == options.writers.end() ? Writer::kNone : w->second;
    for (int k = 1; k <= options.oldCalls; ++k)
      plan.seeded.push_back(cutoffDay - oldSpan + k * oldStep);
    for (int k = 1; k <= options.newCalls; ++k) plan.seeded.push_back(cutoffDay + 60 + k);
    // The writers continue in the minute after the last new call, and lastAllowed ends their range
    // a minute before the hour at which the runs' clock starts.
    plan.firstWritten = cutoffDay + 60 + options.newCalls + 1;
    plan.lastAllowed = run - 1;
    plans_.push_back(plan);
  }
  // The logs are written in a second loop, after all plans are in place, because CallOf looks the
  // plan up. The title and the empty line do not begin with a dash, so Parse passes over them.
  for (int n = 1; n <= options.nodes; ++n) {
    std::string log = "Activity log of node " + std::to_string(n) + "\r\n\r\n";
    for (int64_t k = 1; k <= Plan(n).Seeded(); ++k) log += CallOf(n, k).text;
    WriteWhole(LogPath(n), log);
  }
}

std::string LiveBbs::LogPath(int node) const {
  return root_ + "/" + LogName(node);
}

std::string LiveBbs::LogName(int node) const {
  return "Activity." + Pad(node, 3);
}

std::string LiveBbs::BackupPath(int node) const {
  return root_ + "/ActivVRX." + Pad(node, 3);
}

std::string LiveBbs::OldLogPath(int node) const {
  return root_ + "/" + OldLogName(node);
}

std::string LiveBbs::OldLogName(int node) const {
  return "ActivVRO." + Pad(node, 3);
}

std::vector<std::string> LiveBbs::LeftoverNames(int node) const {
  std::vector<std::string> names;
  for (const char* infix : {"VRN", "VRJ", "VRO"}) {
    const std::string name = std::string("Activ") + infix + "." + Pad(node, 3);
    // lstat does not follow links, so a symbolic link left under one of these names is listed even
    // when its target is gone.
    struct stat st;
    if (lstat((root_ + "/" + name).c_str(), &st) == 0) names.push_back(name);
  }
  return names;
}

bool LiveBbs::IsOld(int node, int64_t number) const {
  return Plan(node).MinuteOfCall(number) < cutoff_;
}

// The same node and number always give the same text. The number picks the caller, and number plus
// node picks the baud entry to try first: call 7 of node 2 starts with entry 9 % 5 = 4 and goes on
// with 0, 1, 2 and 3 if that one cannot be used.
Call LiveBbs::CallOf(int node, int64_t number) const {
  const Civil c = CivilOf(Plan(node).MinuteOfCall(number));
  const std::string time = TwoDigits(c.hour) + ":" + TwoDigits(c.minute);
  const std::string date =
      TwoDigits(c.month) + "/" + TwoDigits(c.day) + "/" + TwoDigits(c.year % 100);
  const std::string_view caller = kCallers[size_t(number) % std::size(kCallers)];
  for (int t = 0; t < 5; ++t) {
    const int entry = int((number + node + t) % 5);
    if (bauds_[size_t(entry)].empty()) continue;
    const std::string header = time + " " + std::string(caller) + " [20] - Testville at " +
                               bauds_[size_t(entry)] + " baud on " + date;
    // The header must name exactly one baud text, so that it counts once.
    int named = 0;
    // One baud text may be part of another, and a short one may also turn up in the time or the
    // date. Such a header could be counted under the wrong entry, so the next entry is tried
    // instead.
    for (const std::string& b : bauds_) named += !b.empty() && header.find(b) != std::string::npos;
    if (named != 1) continue;
    Call call;
    call.baudEntry = entry;
    call.text = std::string(kSeparator) + "\r\n" + header + "\r\n" + std::string(kContentPrefix) +
                Pad(number, 6) + std::string(kContentNode) + Pad(node, 3) + "\r\n";
    return call;
  }
  // Reached when each of the five texts is empty or ambiguous in this header.
  throw std::runtime_error("no baud text of the configuration can head call " +
                           std::to_string(number));
}

// Composes each call again and counts its baud entry, so the result holds only if the calls 1 to
// calls were written without a gap.
BaudCounts LiveBbs::ExpectedCounts(int node, int64_t calls) const {
  BaudCounts counts{};
  for (int64_t k = 1; k <= calls; ++k) ++counts[size_t(CallOf(node, k).baudEntry)];
  return counts;
}

// Splits the text into lines and takes them in threes: separator, header, content. A call is
// accepted when all three fit together. Otherwise the first fault is kept and reading goes on at
// the next separator, so that one damaged call does not hide the numbers of those after it.
ParsedLog LiveBbs::Parse(int node, std::string_view text, bool tailMayBeInFlight) const {
  ParsedLog r;
  std::vector<std::string_view> lines;
  bool lastLineCut = false;  // the text does not end in CR LF
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    // Only CR LF ends a line, so a text that stops between CR and LF still counts as cut in its
    // last line.
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(at));
      lastLineCut = true;
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  auto isSeparator = [](std::string_view l) { return !l.empty() && l[0] == '-'; };
  size_t i = 0;
  while (i < lines.size() && !isSeparator(lines[i])) {
    // A cut last line is left for the main loop, which treats it as an unfinished call instead of
    // part of the title.
    if (lastLineCut && i + 1 == lines.size()) break;
    ++i;
  }
  const NodePlan& plan = Plan(node);
  auto fault = [&](size_t line, const std::string& text) {
    // Only the first fault is kept, since later ones may merely follow from it. Lines are counted
    // from 1 in the message.
    if (r.error.empty()) r.error = "line " + std::to_string(line + 1) + ": " + text;
  };
  while (i < lines.size()) {
    // A cut last line does not count as whole. With three lines of which the last is cut, whole is
    // 2 and 0 + 3 exceeds it, so the call is taken as unfinished.
    const size_t whole = lines.size() - (lastLineCut ? 1 : 0);
    if (i + 3 > whole) {
      // A call of which only the first lines (or part of a line) are there.
      if (tailMayBeInFlight) {
        r.tailInFlight = true;
      } else {
        fault(i, "the text ends inside a call");
      }
      break;
    }
    const std::string_view header = lines[i + 1], content = lines[i + 2];
    std::optional<Minute> minute = HeaderMinute(header);
    int64_t number = 0, ofNode = 0;
    // The prefix has 14 characters, so the number is at 14, the node at 14 + 6 + 9 = 29, and a
    // whole content line has 32. The length is compared before the parts behind the prefix are cut
    // out, so that substr stays within the line.
    const size_t numberAt = kContentPrefix.size(), nodeAt = numberAt + 6 + kContentNode.size();
    if (!isSeparator(lines[i])) {
      fault(i, "no separator: \"" + std::string(lines[i].substr(0, 80)) + "\"");
    } else if (!minute || content.substr(0, numberAt) != kContentPrefix ||
               content.size() != nodeAt + 3 ||
               content.substr(numberAt + 6, kContentNode.size()) != kContentNode ||
               !ReadNumber(content.substr(numberAt, 6), number) ||
               !ReadNumber(content.substr(nodeAt, 3), ofNode)) {
      fault(i + 1, "not a whole call: \"" + std::string(header.substr(0, 80)) + "\" / \"" +
                       std::string(content.substr(0, 80)) + "\"");
    } else if (ofNode != node || number < 1 || plan.MinuteOfCall(number) != *minute) {
      // The minute in the header must be the one planned for the number in the content. This
      // catches a header and a content line that are each well formed but come from two different
      // calls.
      fault(i + 2, "call " + std::to_string(number) + " of node " + std::to_string(ofNode) +
                       " under the header of another call");
    } else {
      // Numbers stay in file order and repeats are kept, which lets a caller find calls that
      // appear twice.
      r.numbers.push_back(number);
      i += 3;
      continue;
    }
    // Read on from the next separator line.
    do {
      // At least one line is passed before looking for a separator. The faulty call may begin with
      // one itself, and the loop would otherwise stay on it.
      ++i;
    } while (i < lines.size() && !isSeparator(lines[i]));
  }
  return r;
}

// The calls are joined and appended with a single write at the end of the log. With from greater
// than to nothing is added, but a missing log is still created.
void LiveBbs::Append(int node, int64_t from, int64_t to) const {
  std::string bytes;
  for (int64_t k = from; k <= to; ++k) bytes += CallOf(node, k).text;
  const int fd = open(LogPath(node).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 || !WriteAll(fd, bytes) || close(fd) != 0) {
    throw std::runtime_error("cannot append to " + LogPath(node));
  }
}

std::optional<BaudCounts> RecordCounts(const std::string& config, int node) {
  const size_t at = kNodeRecordBase + kNodeRecordSize * size_t(node);
  // The whole record must be there, even though only its counts are read. No value means a file
  // that is too short, which a caller can tell from a record of zeros.
  if (config.size() < at + kNodeRecordSize) return std::nullopt;
  BaudCounts counts{};
  for (size_t i = 0; i < 5; ++i) {
    // The bytes are read as unsigned and put together by hand, so neither the sign of char nor the
    // byte order of the machine matters. Bytes 01 02 00 00 give 1 + 2 * 256 = 513. For node 2 the
    // record starts at 3917 and its first count at 3925.
    const auto* p = reinterpret_cast<const uint8_t*>(config.data() + at + kBaudCallsOffset + 4 * i);
    counts[i] =
        int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
  }
  return counts;
}

int64_t Total(const BaudCounts& counts) {
  int64_t total = 0;
  for (int64_t c : counts) total += c;
  return total;
}

// A path from the environment is returned without a look at the file, while the usual places must
// be readable. An empty result means that no library was found.
std::string FakeTimeLibrary() {
  if (const char* lib = std::getenv("VORNIX_FAKETIME_LIB"); lib && *lib) return lib;
  for (const char* candidate : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                                "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
                                "/usr/lib/faketime/libfaketime.so.1"}) {
    if (access(candidate, R_OK) == 0) return candidate;
  }
  return "";
}

std::vector<std::string> FixedDateEnv() {
  const std::string at = std::to_string(kRunYear) + "-" + TwoDigits(kRunMonth) + "-" +
                         TwoDigits(kRunDay) + " " + TwoDigits(kRunHour) + ":00:00";
  std::string asan = "verify_asan_link_order=0";  // the preloaded library comes first
  if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old)
    asan = std::string(old) + ":" + asan;
  // The clock starts at the fixed time in every run and moves on from there;
  // the monotonic clock stays real.
  return {"LD_PRELOAD=" + FakeTimeLibrary(), "FAKETIME=@" + at, "FAKETIME_DONT_FAKE_MONOTONIC=1",
          "ASAN_OPTIONS=" + asan};
}

VornixProcess::VornixProcess(const std::string& cwd, const std::string& captureDir, int slot)
    : outPath_(captureDir + "/out" + std::to_string(slot)),
      errPath_(captureDir + "/err" + std::to_string(slot)) {
  std::string exe = std::string(VORNIX_BIN_DIR) + "/vornix";
  const std::vector<std::string> fixed = FixedDateEnv();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    bool overridden = false;
    for (const std::string& f : fixed) {
      // The names are compared with their equals sign, so that FAKETIME= does not also match
      // FAKETIME_DONT_FAKE_MONOTONIC=. An inherited variable that is set anew is dropped, because
      // two entries of one name would leave it open which of them counts.
      overridden |= entry.substr(0, entry.find('=') + 1) == f.substr(0, f.find('=') + 1);
    }
    if (!overridden) env.emplace_back(entry);
  }
  env.insert(env.end(), fixed.begin(), fixed.end());
  std::vector<char*> envp;
  // envp points into the strings of env, so env must not change from here until execve.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {exe.data(), nullptr};

  started_ = steady_clock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The capture files are opened before chdir, so that a relative capture path still means the
    // directory of the test.
    int in = open("/dev/null", O_RDONLY);
    int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child must not return into the test. _exit ends it without running the parent's exit
    // handlers or flushing its buffered output a second time, and status 127 shows up as a run
    // that did not exit 0.
    if (chdir(cwd.c_str()) != 0 || in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // execve keeps the pid, so clearing the names here clears them for the program about to start.
    RemoveFakeTimeLeftovers(getpid());
    execve(exe.c_str(), argv, envp.data());
    _exit(127);
  }
}

VornixProcess::~VornixProcess() {
  if (!ended_) {
    kill(pid_, SIGKILL);
    siginfo_t info{};
    // WNOWAIT waits for the end but leaves the child unreaped, so its pid stays taken while the
    // leftovers are removed. The waitpid after it frees the pid.
    waitid(P_PID, id_t(pid_), &info, WEXITED | WNOWAIT);
    RemoveFakeTimeLeftovers(pid_);
    waitpid(pid_, &status_, 0);
  }
}

bool VornixProcess::Poll() {
  if (ended_) return true;
  siginfo_t info{};
  // With WNOHANG a child that is still running also gives 0, but then si_pid stays 0 from the
  // cleared info. That is why the pid is compared as well.
  if (waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid_) {
    return false;
  }
  // Ended but not reaped yet: its pid is not free for another process.
  RemoveFakeTimeLeftovers(pid_);
  if (waitpid(pid_, &status_, 0) == pid_) {
    ended_ = true;
    seconds_ = std::chrono::duration<double>(steady_clock::now() - started_).count();
  }
  return ended_;
}

void VornixProcess::Kill() {
  // Once the child is reaped its pid may belong to another process, so no signal may be sent any
  // more.
  if (ended_) return;
  kill(pid_, SIGKILL);
  killed_ = true;
}

void VornixProcess::Wait(std::chrono::seconds limit) {
  // The limit counts from the start of the run, not from this call. A run already older than the
  // limit is killed as soon as Poll finds it still going.
  const auto deadline = started_ + limit;
  while (!Poll()) {
    if (steady_clock::now() > deadline && !timedOut_) {
      // The flag makes the kill happen once. The loop then goes on until the child is reaped, so
      // that status_ is valid and the output files are complete when they are read.
      timedOut_ = true;
      Kill();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  out_ = ReadIfExists(outPath_).value_or("");
  err_ = ReadIfExists(errPath_).value_or("");
}

std::string VornixProcess::Outcome() const {
  if (WIFEXITED(status_)) return "exit " + std::to_string(WEXITSTATUS(status_));
  if (WIFSIGNALED(status_)) return "killed by signal " + std::to_string(WTERMSIG(status_));
  return "status " + std::to_string(status_);
}

WriterProcess::WriterProcess(const LiveBbs& bbs, int node, double seconds) {
  // The mapping is made before the fork and is shared, so parent and writer see the same counters.
  // Ordinary memory would be copied at the fork and the parent would never see the progress.
  void* p =
      mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::runtime_error("mmap failed");
  shared_ = new (p) Shared{};
  const NodePlan& plan = bbs.Plan(node);
  const std::string path = bbs.LogPath(node);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // The parent is done here. The child never leaves this constructor: it ends in _exit below, so
  // that no code of the test runs twice.
  if (pid_ != 0) return;

  // The writer: appends call after call as fast as it may. Its minutes must
  // last the whole test, so it keeps to budget * elapsed / seconds calls.
  const int64_t budget = plan.WriterBudget();
  const auto start = steady_clock::now();
  const bool holdOpen = plan.writer == Writer::kHoldOpen;
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
  int fd = holdOpen ? open(path.c_str(), flags, 0644) : -1;
  if (holdOpen && fd < 0) shared_->error = errno;
  int64_t written = 0;
  while (!shared_->stop && !shared_->error) {
    const double elapsed = std::chrono::duration<double>(steady_clock::now() - start).count();
    // With a budget of 40000 calls over 40 s, 0.01 s allow 10 + 1 = 11 calls. The extra one lets
    // the first call go out at once, and the minimum keeps the writer within its minutes when it
    // runs past the time.
    const int64_t allowed =
        std::min<int64_t>(budget, int64_t(double(budget) * elapsed / seconds) + 1);
    if (written >= allowed) {
      usleep(200);
      continue;
    }
    const std::string text = bbs.CallOf(node, plan.Seeded() + written + 1).text;
    // started is raised before the write and written after it. The number of calls this writer has
    // put into the log therefore lies between the two at any moment, at most one apart.
    shared_->started = written + 1;
    if (!holdOpen) fd = open(path.c_str(), flags, 0644);
    if (fd < 0 || !WriteAll(fd, text) || (!holdOpen && close(fd) != 0)) {
      // A short write need not set errno, and an error of 0 would read as success, so EIO stands
      // in for it.
      shared_->error = errno ? errno : EIO;
      break;
    }
    shared_->written = ++written;
  }
  if (holdOpen && fd >= 0) close(fd);
  _exit(0);
}

WriterProcess::~WriterProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (shared_) munmap(shared_, sizeof(Shared));
}

int64_t WriterProcess::Written() const {
  return shared_->written;
}

int64_t WriterProcess::Started() const {
  return shared_->started;
}

int64_t WriterProcess::Stop(std::string& error) {
  // The writer looks at the flag between calls, so it finishes the call it is writing and leaves
  // no half of one behind.
  shared_->stop = 1;
  // An open may wait out a lease break (45 s by default) before the writer sees the flag.
  const auto deadline = steady_clock::now() + std::chrono::seconds(120);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      error = "the writer did not stop within 120 s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The child has been reaped. The destructor tests for a positive pid, which matters because kill
  // with -1 signals every process this user may signal.
  pid_ = -1;
  if (shared_->error) error = std::string("a write failed: ") + std::strerror(shared_->error);
  // Read after the writer has ended, so the number is final.
  return shared_->written;
}

bool HoldsLock(pid_t pid, const std::string& dir) {
  // An open-file lock is listed without a pid, so it can be matched only by its file. The device
  // and inode of everything below dir are gathered first for that.
  std::set<std::tuple<unsigned, unsigned, uint64_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    struct stat st;
    if (lstat(entry.path().c_str(), &st) == 0) {
      files.insert({major(st.st_dev), minor(st.st_dev), uint64_t(st.st_ino)});
    }
  }
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string id, type, mode, access, owner, where;
    fields >> id >> type;
    if (type == "->") continue;  // a waiter, not a holder
    fields >> mode >> access >> owner >> where;
    if (type == "LEASE" || type == "DELEG") continue;
    // A lock listed under the pid counts wherever its file lies. dir matters only for the locks
    // without an owner below.
    if (owner == std::to_string(pid)) return true;
    unsigned maj = 0, min = 0;
    unsigned long long ino = 0;
    // The file is written as major:minor:inode, the first two in hexadecimal and the inode in
    // decimal, hence the mixed format.
    if (owner == "-1" && std::sscanf(where.c_str(), "%x:%x:%llu", &maj, &min, &ino) == 3 &&
        files.count({maj, min, uint64_t(ino)})) {
      return true;  // an open-file lock, which /proc/locks shows without its owner
    }
  }
  return false;
}

// Describes each entry below dir by inode, size, mode and modification time, under its path
// relative to dir. Comparing two such maps shows what was added, removed, replaced or rewritten
// between them, even when a replaced file has the same size.
std::map<std::string, std::string> StatTree(const std::string& dir) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    struct stat st;
    // An entry can vanish between the listing and this call, since others may be working in the
    // tree. It is then left out.
    if (lstat(entry.path().c_str(), &st) != 0) continue;
    std::ostringstream s;
    s << "inode " << st.st_ino << ", " << st.st_size << " bytes, mode " << std::oct << st.st_mode
      << std::dec << ", modified " << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec;
    tree[fs::relative(entry.path(), dir).string()] = s.str();
  }
  return tree;
}

// No value means that the file could not be opened, whatever the reason. An empty file gives an
// empty string, so the two can be told apart.
std::optional<std::string> ReadIfExists(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace vornix::chaos
