/*
 * Builds a generated BBS in a directory of its own, runs the real programs on it as child
 * processes, and captures what they print and leave behind. A test usually adjusts the
 * configuration through Config and SetConfig, plants old bulletins, takes a snapshot, runs, and
 * takes another to compare. The configuration is reread from disk at each call, so a change made
 * by a run or a test is seen by the next one.
 */
#include "tests/reliability/sample_bbs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "common/text.h"
#include "platform/clock.h"
#include "platform/io_error.h"
#include "tools/sample/make_sample.h"

namespace vornix::testing {

namespace fs = std::filesystem;

namespace {

std::string ReadFd(int fd) {
  std::string out;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
  return out;
}

}  // namespace

// Output goes to files instead of pipes, so a child that prints a lot cannot block while the
// parent only polls for its end.
LimitedResult RunLimited(std::string_view program, const std::vector<std::string>& args,
                         const std::string& cwd, const RunLimits& limits,
                         const std::vector<std::string>& env) {
  std::string exe = std::string(VORNIX_BIN_DIR) + "/" + std::string(program);
  TempDir capture;
  std::string outPath = capture / "out", errPath = capture / "err";
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    // A negative limit means none. With SIGXFSZ ignored, which survives execv, a write past the
    // limit fails with EFBIG instead of killing the program. The captured output is under the same
    // limit.
    if (limits.fileSizeLimit >= 0) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{rlim_t(limits.fileSizeLimit), rlim_t(limits.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    std::vector<char*> argv;
    argv.push_back(exe.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached only if execv failed.
    _exit(127);
  }
  LimitedResult r;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(limits.timeoutSeconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child and fills status, so a timeout yields exit code 128 + 9 = 137.
      waitpid(pid, &status, 0);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  int fo = open(outPath.c_str(), O_RDONLY), fe = open(errPath.c_str(), O_RDONLY);
  r.out = ReadFd(fo);
  r.err = ReadFd(fe);
  close(fo);
  close(fe);
  return r;
}

// The fixed seed keeps the generator's choices repeatable, while the dates move with the clock.
SampleBbs::SampleBbs(const SampleSize& s) : size(s) {
  sample::SampleOptions options;
  options.nodes = s.nodes;
  options.users = s.users;
  options.files = s.files;
  options.areas = s.areas;
  options.days = s.days;
  options.callsPerNode = s.callsPerNode;
  options.seed = 13;
  // The programs run on the host clock: the calls lead up to now.
  DateTime now = Now();
  now.second = 0;
  sample::MakeSampleBbs(options, Root(), now);
}

ConfigRecord SampleBbs::Config() const {
  std::string bytes = dir.Read("VORNIXNT.CFG");
  return ConfigRecord::Decode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), kConfigRecordSize));
}

// Replaces the main record at the start; the search data and node records behind it are kept.
void SampleBbs::SetConfig(const ConfigRecord& config) const {
  std::string bytes = dir.Read("VORNIXNT.CFG");
  auto record = config.Encode();
  bytes.replace(0, kConfigRecordSize, std::string(record.begin(), record.end()));
  dir.Write("VORNIXNT.CFG", bytes);
}

Snapshot SampleBbs::Take() const {
  Snapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    // The link test comes first because is_regular_file follows links. A linked log therefore has
    // no entry in the snapshot.
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), dir.path()).string();
    files[name] = dir.Read(name);
  }
  return files;
}

std::vector<std::string> SampleBbs::BulletinNames() const {
  ConfigRecord c = Config();
  std::vector<std::string> paths = {c.TopUpDnPath.str(),  c.TopCallsPath.str(),
                                    c.BirthdayPath.str(), c.WhoYestPath.str(),
                                    c.FileListPath.str(), c.TopFilesPath.str()};
  std::string stem = c.NodeBulletinDir.str() + c.BulletinPrefix.str();
  // Starts at 0: two nodes give the numbers 000, 001 and 002.
  for (int n = 0; n <= size.nodes; ++n) paths.push_back(stem + PadLeft(n, 3, '0') + ".BBS");
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    // Paths outside the BBS are dropped; the rest become relative, matching the keys of Take.
    if (path.compare(0, Root().size(), Root()) == 0) names.push_back(path.substr(Root().size()));
  }
  return names;
}

void SampleBbs::PlantPreviousBulletins() const {
  for (const std::string& name : BulletinNames()) dir.Write(name, kPrevious);
}

LimitedResult SampleBbs::RunVornix(const RunLimits& limits) const {
  return RunLimited("vornix", {}, dir.path(), limits);
}

std::string ErrorLine(int code, std::string_view hostPath) {
  return IoError(code, std::string(hostPath)).what() + std::string("\n");
}

// The search is case-sensitive, so the programs' own "Runtime error N" line does not match.
bool SanitizerReported(const std::string& err) {
  return err.find("Sanitizer") != std::string::npos ||
         err.find("runtime error:") != std::string::npos;
}

}  // namespace vornix::testing
