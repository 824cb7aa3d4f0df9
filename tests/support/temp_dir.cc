/*
 * Makes directories that vanish with their object, reads and writes whole files in them, and runs
 * built programs. RunLimited forks, and the child sets up its directory, streams, environment and
 * limits before it becomes the program. The parent polls until the child ends or its time is up,
 * then reads the output back from files in a TempDir of its own.
 */
#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vornix::testing {

namespace fs = std::filesystem;

TempDir::TempDir() : TempDir(fs::temp_directory_path().string()) {}

TempDir::TempDir(const std::string& base) {
  std::string tmpl = (fs::path(base) / "vornix-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so afterwards tmpl is the real path.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Restore permissions a test may have taken away, then remove everything.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // This comes before the iterator steps on, so a directory that had lost its permissions can be
    // opened when the walk goes down into it.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // The walk visits only what is inside path_, so the directory itself needs its own call.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string TempDir::operator/(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(*this / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (*this / name));
}

void TempDir::Write(std::string_view name, const uint8_t* data, size_t size) const {
  Write(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

std::string TempDir::Read(std::string_view name) const {
  std::string bytes;
  if (!Read(name, bytes)) throw std::runtime_error("cannot read " + (*this / name));
  return bytes;
}

bool TempDir::Read(std::string_view name, std::string& out) const {
  std::ifstream in(*this / name, std::ios::binary);
  // Any failure to open gives false, not just a missing file. An empty file gives true and an
  // empty out.
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

void TempDir::Remove(std::string_view name) const {
  std::error_code ec;
  fs::remove_all(*this / name, ec);
}

bool TempDir::Exists(std::string_view name) const {
  struct stat st;
  // lstat does not follow links, so a symlink whose target is gone still exists here.
  return lstat((*this / name).c_str(), &st) == 0;
}

void TempDir::MakeDir(std::string_view name) const {
  fs::create_directories(*this / name);
}

namespace {
std::string Slurp(int fd) {
  std::string out;
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  return out;
}
}  // namespace

LimitedResult RunLimited(std::string_view program, const std::vector<std::string>& args,
                         const std::string& cwd, const RunLimits& limits,
                         const std::vector<std::string>& env) {
  std::string exe = std::string(VORNIX_BIN_DIR) + "/" + std::string(program);
  // The output goes to files rather than pipes, so a program that prints much cannot block while
  // the parent only polls. The directory is separate from cwd, which keeps the captured files out
  // of the program's working directory.
  TempDir capture;
  std::string outPath = capture / "out", errPath = capture / "err";
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The child leaves by _exit, so it does not run the parent's exit handlers or flush its copied
    // stream buffers. Code 127 means the directory or the program failed, 126 that a limit could
    // not be set.
    if (chdir(cwd.c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // putenv keeps the pointer instead of copying; the strings in env stay alive until execv
    // replaces the process.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    // The program meets the limit with the signal's default action, as under
    // `ulimit -f` in a shell; it ignores the signal itself.
    signal(SIGXFSZ, SIG_DFL);
    if (limits.fileSizeLimit >= 0) {
      // Both the soft and the hard limit are set, so an unprivileged program cannot raise its own.
      // The limit covers the captured stdout and stderr files too.
      rlimit limit{rlim_t(limits.fileSizeLimit), rlim_t(limits.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (limits.dataLimit >= 0) {
      rlimit limit{rlim_t(limits.dataLimit), rlim_t(limits.dataLimit)};
      if (setrlimit(RLIMIT_DATA, &limit) != 0) _exit(126);
    }
    std::vector<char*> argv;
    argv.push_back(exe.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  LimitedResult r;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(limits.timeoutSeconds);
  int status = 0;
  rusage usage{};
  // With WNOHANG, wait4 returns 0 while the child still runs; once it has ended, status and usage
  // are filled in.
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // This wait blocks until the killed child is reaped, so no zombie stays behind and status
      // holds the signal.
      wait4(pid, &status, 0, &usage);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.maxResidentKb = usage.ru_maxrss;
  // A death by signal is reported as a shell does it: SIGKILL is 9, so a run that was killed gives
  // 128 + 9 = 137.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  int fo = open(outPath.c_str(), O_RDONLY), fe = open(errPath.c_str(), O_RDONLY);
  r.out = Slurp(fo);
  r.err = Slurp(fe);
  close(fo);
  close(fe);
  return r;
}

ProgramResult RunProgram(std::string_view program, const std::vector<std::string>& args,
                         const std::string& cwd, const std::vector<std::string>& env) {
  return RunLimited(program, args, cwd, RunLimits{}, env);
}

std::vector<uint8_t> Bytes(std::string_view s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

}  // namespace vornix::testing
