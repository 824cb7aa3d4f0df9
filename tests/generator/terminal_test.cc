// The terminal renderer for real: build/vornix in a pseudo-terminal (script)
// and in a tmux pane, interrupted with Ctrl-C. Skipped when the tools are missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/terminal_frame.h"
#include "tests/support/bbs_fixture.h"

namespace vornix {
namespace {

using testing::BbsFixture;

bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct ShellResult {
  int exitCode;
  std::string out;
};

ShellResult Shell(const std::string& command, const testing::TempDir& scratch) {
  const std::string outPath = scratch / "shell.out";
  int status = std::system((command + " >" + Quote(outPath) + " 2>&1 </dev/null").c_str());
  ShellResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = scratch.Read("shell.out");
  return r;
}

const std::string kVornix = std::string(VORNIX_BIN_DIR) + "/vornix";

// A write lease held on a file (made here): another program's open of it
// waits until the lease goes or the kernel breaks it (after
// /proc/sys/fs/lease-break-time, 45 s by default), which lets a test stop
// vornix while it waits in an open. The lease's break signal is ignored.
class HeldLease {
 public:
  explicit HeldLease(const std::string& path) {
    ::signal(SIGIO, SIG_IGN);
    fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    held_ = fd_ >= 0 && fcntl(fd_, F_SETLEASE, F_WRLCK) == 0;
  }
  ~HeldLease() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldLease(const HeldLease&) = delete;
  HeldLease& operator=(const HeldLease&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Runs vornix in a pseudo-terminal of the given size; its output as the terminal received it.
ShellResult InTerminal(const BbsFixture& bbs, int columns, int rows) {
  const std::string inner = "stty cols " + std::to_string(columns) + " rows " +
                            std::to_string(rows) + "; exec " + Quote(kVornix);
  return Shell(
      "cd " + Quote(bbs.dir.path()) + " && TERM=xterm script -qec " + Quote(inner) + " /dev/null",
      bbs.dir);
}

size_t Last(const std::string& text, const std::string& part) {
  return text.rfind(part);
}

TEST(TerminalRendererTest, ShowsTheBoxAndGivesTheTerminalBack) {
  if (!HaveTool("script")) GTEST_SKIP() << "script is not installed";
  BbsFixture bbs;
  bbs.WriteMakewild();
  bbs.config.DirectVideo = 1;
  bbs.WriteConfig();
  ShellResult r = InTerminal(bbs, 100, 30);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  const std::string& out = r.out;
  const size_t enter = out.find("\x1b[?1049h"), hide = out.find("\x1b[?25l");
  ASSERT_NE(enter, std::string::npos) << out;
  ASSERT_NE(hide, std::string::npos);
  // Centred on the 100 x 30 terminal: screen row 7 is terminal row 9, and
  // the box starts after 12 blanks (green on black, as the row above).
  EXPECT_NE(out.find("\x1b[9;11H            \x1b[0;30;47m"), std::string::npos);
  EXPECT_NE(out.find("Vornix v4.1"), std::string::npos);
  EXPECT_NE(out.find("─────"), std::string::npos);
  EXPECT_NE(out.find(" Cfg File : VORNIXNT.CFG │"), std::string::npos);
  EXPECT_NE(out.find("√ Dir Video"), std::string::npos);
  // Light green on black behind the box, black on light grey in it.
  EXPECT_NE(out.find("\x1b[0;92;40m"), std::string::npos);
  EXPECT_NE(out.find("\x1b[0;30;47m"), std::string::npos);
  const size_t show = Last(out, "\x1b[?25h"), leave = Last(out, "\x1b[?1049l");
  ASSERT_NE(show, std::string::npos);
  ASSERT_NE(leave, std::string::npos);
  EXPECT_GT(show, Last(out, "\x1b[?25l"));
  EXPECT_GT(leave, Last(out, "\x1b[?1049h"));
  const size_t closing = out.find("Thank you for Using Vornix - a product of Brellan BBS!");
  ASSERT_NE(closing, std::string::npos);
  EXPECT_GT(closing, leave);
  EXPECT_EQ(out.find('\x1b', closing), std::string::npos);
}

// A warning shows in the progress window and again below the given-back
// screen, where it stays to be read.
TEST(TerminalRendererTest, WarningsStayBelowTheScreen) {
  if (!HaveTool("script")) GTEST_SKIP() << "script is not installed";
  BbsFixture bbs;
  bbs.WriteMakewild();
  bbs.config.ScanActivityLog = 1;
  bbs.config.NodesToProcess[1] = 1;  // node 2, without a log
  bbs.WriteConfig();
  ShellResult r = InTerminal(bbs, 80, 25);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  const std::string warning = "Node 002: no log (" + (bbs.dir / "bbs/Activity.002") + ")";
  const size_t leave = Last(r.out, "\x1b[?1049l");
  ASSERT_NE(leave, std::string::npos) << r.out;
  const size_t below = r.out.find(warning, leave);
  ASSERT_NE(below, std::string::npos) << r.out;
  EXPECT_LT(below, r.out.find("Thank you for Using Vornix"));
}

TEST(TerminalRendererTest, ARunTimeErrorRestoresTheTerminalBeforeItsReport) {
  if (!HaveTool("script")) GTEST_SKIP() << "script is not installed";
  BbsFixture bbs;
  bbs.WriteMakewild();
  bbs.config.TopUpDn = 1;  // allusers.dat is not there
  bbs.WriteConfig();
  ShellResult r = InTerminal(bbs, 80, 25);
  EXPECT_NE(r.exitCode, 0);
  const size_t report = r.out.find("Runtime error ");
  ASSERT_NE(report, std::string::npos) << r.out;
  ASSERT_NE(r.out.find("\x1b[?25l"), std::string::npos);
  EXPECT_LT(Last(r.out, "\x1b[?25h"), report);
  EXPECT_LT(Last(r.out, "\x1b[?1049l"), report);
  EXPECT_GT(Last(r.out, "\x1b[?25h"), Last(r.out, "\x1b[?25l"));
}

TEST(TerminalRendererTest, ASmallTerminalGetsPlainMode) {
  if (!HaveTool("script")) GTEST_SKIP() << "script is not installed";
  BbsFixture bbs;
  bbs.WriteMakewild();
  bbs.WriteConfig();
  for (auto [columns, rows] : {std::pair{79, 25}, std::pair{80, 24}}) {
    SCOPED_TRACE(columns * 100 + rows);
    ShellResult r = InTerminal(bbs, columns, rows);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Thank you for Using Vornix"), std::string::npos);
  }
}

class Tmux {
 public:
  explicit Tmux(const testing::TempDir& scratch) : scratch_(scratch) {
    socket_ = "vornix-test-" + std::to_string(getpid());
    scratch.Write("tmux.conf", "set -g remain-on-exit on\n");
  }
  ~Tmux() { Run("kill-server"); }
  std::string Run(const std::string& args) {
    return Shell("env -u TMUX tmux -L " + socket_ + " -f " + Quote(scratch_ / "tmux.conf") + " " +
                     args,
                 scratch_)
        .out;
  }
  std::string Format(const std::string& format) {
    std::string out = Run("display-message -p -t vornix " + Quote(format));
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // Polls until predicate holds or twenty seconds have passed (CI machines can be busy).
  template <typename Predicate>
  bool WaitFor(Predicate predicate) {
    for (int i = 0; i < 400; ++i) {
      if (predicate()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  const testing::TempDir& scratch_;
  std::string socket_;
};

TEST(TerminalRendererTest, EndingSignalsRestoreTheCursorAndTheMainScreen) {
  if (!HaveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  BbsFixture bbs;
  bbs.WriteMakewild();
  bbs.config.TopUpDn = 1;
  bbs.WriteConfig();
  // The user module waits in its open of allusers.dat, leased to this test.
  bbs.dir.MakeDir("users");
  const HeldLease lease(bbs.dir / "users/allusers.dat");
  if (!lease.held()) GTEST_SKIP() << "the file system gives no leases";

  for (const std::string how : {"Ctrl-C", "SIGTERM"}) {
    SCOPED_TRACE(how);
    Tmux tmux(bbs.dir);
    // A shell that outlives vornix (Ctrl-C reaches it too, but its trap keeps
    // it going), so that the pane's state after vornix can be asked for.
    tmux.Run("new-session -d -s vornix -x 100 -y 30 -c " + Quote(bbs.dir.path()) + " " +
             Quote("trap : INT; TERM=xterm " + Quote(kVornix) + "; echo status=$?; sleep 30"));
    auto pane = [&] { return tmux.Run("capture-pane -p -t vornix"); };
    // The running mark is drawn once the user module is about to open its file.
    ASSERT_TRUE(tmux.WaitFor([&] { return pane().find("» Top Up/Dn") != std::string::npos; }))
        << pane();
    EXPECT_EQ(tmux.Format("#{alternate_on} #{cursor_flag}"), "1 0");

    if (how == "Ctrl-C") {
      tmux.Run("send-keys -t vornix C-c");
    } else {
      // vornix is the pane shell's only child.
      const std::string shell = tmux.Format("#{pane_pid}");
      Shell("kill -TERM $(pgrep -P " + shell + ")", bbs.dir);
    }
    ASSERT_TRUE(tmux.WaitFor([&] { return pane().find("status=") != std::string::npos; }))
        << pane();
    EXPECT_EQ(tmux.Format("#{alternate_on} #{cursor_flag}"), "0 1");
    // Died of the signal as usual: 128 + 2 or 128 + 15.
    EXPECT_NE(pane().find(how == "Ctrl-C" ? "status=130" : "status=143"), std::string::npos)
        << pane();
  }
}

// The files module draws its "Reading" bar and then opens allfiles.dat, here
// leased to this test, so the open waits. The bar comes within an
// interval of the last change, though no further change follows it.
TEST(TerminalRendererTest, TheLastChangeIsShownWhileTheRunWaitsOnAFile) {
  if (!HaveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  BbsFixture bbs;
  bbs.WriteMakewild();
  bbs.config.FileLister = 1;
  bbs.WriteConfig();
  bbs.dir.MakeDir("files");
  const HeldLease lease(bbs.dir / "files/allfiles.dat");
  if (!lease.held()) GTEST_SKIP() << "the file system gives no leases";

  Tmux tmux(bbs.dir);
  tmux.Run("new-session -d -s vornix -x 100 -y 30 -c " + Quote(bbs.dir.path()) + " " +
           Quote("trap : INT; TERM=xterm " + Quote(kVornix) + "; echo status=$?; sleep 30"));
  auto pane = [&] { return tmux.Run("capture-pane -p -t vornix"); };
  ASSERT_TRUE(tmux.WaitFor([&] { return pane().find("» File List") != std::string::npos; }))
      << pane();
  EXPECT_TRUE(tmux.WaitFor([&] { return pane().find("Reading: ▒▒▒") != std::string::npos; }))
      << pane();
  tmux.Run("send-keys -t vornix C-c");
  ASSERT_TRUE(tmux.WaitFor([&] { return pane().find("status=130") != std::string::npos; }))
      << pane();
  EXPECT_EQ(tmux.Format("#{alternate_on} #{cursor_flag}"), "0 1");
}

// Only rows that changed are sent again.
TEST(TerminalFrameTest, SendsOnlyChangedRows) {
  Screen screen;
  TerminalFrame frame;
  frame.SetTerminalSize(80, 25);
  std::string first;
  frame.Render(screen, first);
  size_t rowsSent = 0;
  for (size_t at = first.find("H"); at != std::string::npos; at = first.find("H", at + 1))
    ++rowsSent;
  EXPECT_EQ(rowsSent, 25u);

  std::string none;
  frame.Render(screen, none);
  EXPECT_EQ(none, "");

  screen.MoveTo(5, 7);
  screen.SetAttribute(0x1E);
  screen.Write("\xC9\xCD");
  std::string one;
  frame.Render(screen, one);
  EXPECT_EQ(one.find("\x1b[7;1H"), 0u);
  EXPECT_EQ(one.find("\x1b[", 1), one.find("\x1b[0;37;40m"));
  EXPECT_NE(one.find("\x1b[0;93;44m╔═"), std::string::npos);  // yellow on blue
  EXPECT_EQ(one.find("H", 6), std::string::npos);             // no second row
}

}  // namespace
}  // namespace vornix
