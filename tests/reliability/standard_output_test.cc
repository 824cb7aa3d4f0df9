// Every program's standard output: a write that fails there (a full disk, a
// closed descriptor) ends the program with a disk write error, whatever it
// was doing; a reader that went away early is no failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

using testing::ProgramResult;
using testing::RunProgram;
using testing::TempDir;

// kNoErrors: standard output and error closed both.
enum class Out { kFull, kClosed, kReaderGone, kNoErrors };

struct Ended {
  int exitCode = -1;  // -1 when ended by a signal
  int signal = 0;
  std::string err;
};

// Runs program in cwd with standard output as out says; standard error is
// captured.
Ended RunWithOutput(const std::string& program, const std::vector<std::string>& args,
                    const std::string& cwd, Out out) {
  const std::string exe = std::string(VORNIX_BIN_DIR) + "/" + program;
  TempDir capture;
  const std::string errPath = capture / "err";
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  // The reader is gone before the program writes a byte.
  close(pipeEnds[0]);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(err, 2);
    signal(SIGPIPE, SIG_DFL);
    switch (out) {
      case Out::kFull:
        dup2(open("/dev/full", O_WRONLY), 1);
        break;
      case Out::kClosed:
        close(1);
        break;
      case Out::kReaderGone:
        dup2(pipeEnds[1], 1);
        break;
      case Out::kNoErrors:
        close(1);
        close(2);
        break;
    }
    close(pipeEnds[1]);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  Ended ended;
  if (WIFEXITED(status)) ended.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  capture.Read("err", ended.err);
  return ended;
}

TEST(StandardOutputTest, AFailedWriteEndsEveryProgramWithAnError) {
  TempDir dir;
  ASSERT_EQ(RunProgram("vornixsample", {"bbs"}, dir.path()).exitCode, 0);
  const std::string bbs = dir / "bbs";
  struct Case {
    std::string program;
    std::vector<std::string> args;
  } cases[] = {
      {"vornix", {"--help"}},
      {"vornix", {"--version"}},
      {"vornix", {}},  // a whole run in plain mode: its lines and the closing line
      {"vornix", {"--check"}},
      {"vornixcfg", {"--help"}},
      {"vornixcfg", {"/?"}},
      {"vornixupd", {"--help"}},
      {"vornixsample", {"--help"}},
      {"vornixsample", {"again"}},
      {"vornixview", {"--help"}},
      {"vornixview", {"--text", "bulletins/WHOYEST.BBS"}},
      {"vornixview", {"bulletins/WHOYEST.BBS"}},
  };
  const std::string report = "Runtime error 101: disk write error: standard output\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + ::testing::PrintToString(c.args));
    const int usual = RunProgram(c.program, c.args, bbs).exitCode;
    dir.Remove("bbs/again");
    Ended full = RunWithOutput(c.program, c.args, bbs, Out::kFull);
    EXPECT_EQ(full.exitCode, usual == 0 ? 101 : usual);
    EXPECT_NE(full.err.find(report), std::string::npos) << full.err;
    dir.Remove("bbs/again");

    Ended closed = RunWithOutput(c.program, c.args, bbs, Out::kClosed);
    EXPECT_EQ(closed.exitCode, usual == 0 ? 101 : usual);
    EXPECT_NE(closed.err.find(report + "  reason: standard output is closed\n"), std::string::npos)
        << closed.err;
    dir.Remove("bbs/again");

    // Output nobody reads: quiet, ended as usual or by the signal of a pipe.
    Ended gone = RunWithOutput(c.program, c.args, bbs, Out::kReaderGone);
    EXPECT_EQ(gone.err, "");
    if (gone.signal != SIGPIPE) {
      EXPECT_EQ(gone.exitCode, usual);
    }
    dir.Remove("bbs/again");

    // With nowhere to report, the failure still shows in the exit code, and
    // no file the program wrote took the place of standard output or error.
    Ended silent = RunWithOutput(c.program, c.args, bbs, Out::kNoErrors);
    EXPECT_EQ(silent.exitCode, usual == 0 ? 101 : usual);
    for (const char* bulletin : {"WHOYEST.BBS", "VRNIX000.BBS"}) {
      std::string bytes;
      if (dir.Read(std::string("bbs/bulletins/") + bulletin, bytes)) {
        EXPECT_EQ(bytes.find("Runtime error"), std::string::npos) << bulletin;
        EXPECT_EQ(bytes.find("Thank you"), std::string::npos) << bulletin;
      }
    }
    dir.Remove("bbs/again");
  }
}

}  // namespace
}  // namespace vornix
