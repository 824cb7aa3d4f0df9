// vornixview end to end: its command line, its three outputs, and pausing on
// a real pseudo-terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "common/cp437.h"
#include "tests/support/bbs_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/view/sample_bulletin.h"

namespace vornix::testing {
namespace {

// Runs the built vornixview as a child process and judges it by its exit code, its output and the
// files it leaves. RunProgram does the plain runs, RunLimited adds a memory limit for bulletins
// too large to hold, and RunOnTerminal gives the program a pseudo-terminal and types a key at each
// prompt. A test first writes its bulletins into a directory of its own, then starts the program
// there. The bulletin below has two screens with a pause after each, so a full showing on a
// terminal stops twice.
constexpr std::string_view kTwoScreens =
    "@CLS@\r\n@1E@first screen\r\n@PAUSE@\r\n"
    "@CLS@\r\n@1A@second screen\r\n@PAUSE@\r\n";

TEST(Vornixview, TextStripsCodes) {
  TempDir dir;
  dir.Write("A.BBS", std::string(" @1F@╒═╕@07@\r\n@PAUSE@\r\n"_cp437));
  dir.Write("B.BBS", "@CLS@\r\nbee");
  // B.BBS is asked for as b.bbs: a bulletin is found whatever the case of its name.
  ProgramResult r = RunProgram("vornixview", {"--text", "A.BBS", "b.bbs"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Lines that hold just a code leave no empty line, and "bee" gets the line end its file lacks.
  EXPECT_EQ(r.out, " ╒═╕\nbee\n");
}

TEST(Vornixview, HtmlPageOfSeveralBulletins) {
  TempDir dir;
  dir.Write("WHOYEST.BBS", SampleWhoCalledBulletin());
  dir.Write("B.BBS", "@1E@hello\r\n");
  // The option and its file name stand between the two bulletins; out.html is not taken for a
  // bulletin, and the title keeps the command line's order.
  ProgramResult r =
      RunProgram("vornixview", {"WHOYEST.BBS", "--html", "out.html", "B.BBS"}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  std::string html = dir.Read("out.html");
  EXPECT_NE(html.find("<title>BBS bulletins: WHOYEST.BBS, B.BBS</title>"), std::string::npos);
  EXPECT_NE(html.find("<h2>WHOYEST.BBS</h2>"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"b1 fE\">hello</span>"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
}

// Not on a terminal, nothing waits and the text comes without colours
// unless they are asked for; NO_COLOR turns off only the automatic ones.
TEST(Vornixview, NotATerminalShowsEverythingWithoutWaiting) {
  TempDir dir;
  dir.Write("A.BBS", std::string(kTwoScreens));
  // The second @CLS@ shows as one blank line. The first leaves nothing, having no screen before
  // it, and neither do the pauses.
  const std::string plain = "first screen\n\nsecond screen\n";
  // PC and ANSI colours are numbered differently: @1E@ is yellow on blue, which ANSI writes as 93
  // and 44, and the A of @1A@ is bright green, 92. The colour is reset before the line end, so it
  // does not run on into the next line.
  const std::string coloured =
      "\x1b[0;93;44mfirst screen\x1b[0m\n\n"
      "\x1b[0;92;44msecond screen\x1b[0m\n";
  struct Case {
    std::vector<std::string> args, env;
    // Refers to plain or coloured above, both of which outlive the table.
    const std::string& out;
  } cases[] = {
      {{"A.BBS"}, {}, plain},
      {{"--color=auto", "A.BBS"}, {}, plain},
      {{"A.BBS"}, {"NO_COLOR=1"}, plain},
      {{"--color=never", "A.BBS"}, {}, plain},
      {{"--color=always", "A.BBS"}, {}, coloured},
      {{"A.BBS", "--color"}, {}, coloured},
      {{"--color=always", "A.BBS"}, {"NO_COLOR=1"}, coloured},
      {{"--no-pause", "A.BBS"}, {"NO_COLOR="}, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + ::testing::PrintToString(c.env));
    ProgramResult r = RunProgram("vornixview", c.args, dir.path(), c.env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
}

// A bulletin far larger than the memory the viewer may use (32 MB against
// 16 MB), its last line without a line end.
constexpr size_t kBigBulletin = 32 << 20;
// 16 << 20 is 16,777,216 bytes, half the bulletin's size, so a run that kept the whole bulletin in
// memory would not fit.
const RunLimits kLittleMemory{120, -1, 16 << 20};

void WriteBigBulletin(const TempDir& dir, const std::string& name) {
  const std::string line =
      std::string("@1F@\xB3@1E@ 08:15 A. Caller from Denver, CO at 2400 bps @07@\r\n");
  std::string bulletin;
  // Whole lines are added until the size is reached, so the text can pass it by less than one
  // line; the extra line.size() reserved covers that.
  bulletin.reserve(kBigBulletin + line.size());
  while (bulletin.size() < kBigBulletin) bulletin += line;
  // Marks the tail, so a test can tell from the last bytes alone that the output was not cut
  // short.
  bulletin += "the end";
  dir.Write(name, bulletin);
}

// A bulletin far larger than the memory the viewer may use is shown, printed
// and written as a page all the same: it is read and written in pieces.
TEST(Vornixview, MemoryStaysBoundedWhateverTheBulletinsSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's memory counts as data";
#else
  TempDir dir;
  constexpr size_t kBulletin = kBigBulletin;
  WriteBigBulletin(dir, "BIG.BBS");
  const RunLimits limits = kLittleMemory;
  // The three ways to put a bulletin out without a terminal: as plain text, as a showing and as a
  // page.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--text", "BIG.BBS"},
                                               {"BIG.BBS"},
                                               {"--html", "big.html", "BIG.BBS"}}) {
    SCOPED_TRACE(args[0]);
    LimitedResult r = RunLimited("vornixview", args, dir.path(), limits);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    if (args[0] == "--html") {
      std::string page = dir.Read("big.html");
      EXPECT_GT(page.size(), kBulletin);
      // The search starts 200 bytes before the end, so the text has to close the page. The span
      // ends with no line end before </pre>, because the last line has none.
      EXPECT_NE(page.find("the end</span></pre>\n</section>\n</article>\n</body>\n</html>\n",
                          page.size() - 200),
                std::string::npos);
    } else {
      // Half is a loose bound, because stripping the codes shrinks the text: a line of 60 bytes
      // has 12 in its three codes, and its CR LF becomes a single line end.
      EXPECT_GT(r.out.size(), kBulletin / 2);
      EXPECT_EQ(r.out.substr(r.out.size() - 8), "the end\n");
    }
  }
#endif
}

// So are the site's pages: the same bulletin as who called yesterday, as
// the file listing and as the bar chart, on its page and on the index.
TEST(Vornixview, MemoryStaysBoundedOnTheSiteWhateverTheBulletinsSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's memory counts as data";
#else
  BbsFixture bbs;
  const std::string big = bbs.dir / "bulletins/BIG.BBS";
  // One file serves as three bulletins, so it is read both with its codes obeyed and as plain
  // text.
  bbs.config.WhoYestPath.Set(big);
  bbs.config.FileListPath.Set(big);
  bbs.config.BarChartPath.Set(big);
  // The paths must be set before this, as the program reads the configuration from disk and not
  // from bbs.config.
  bbs.WriteConfig();
  bbs.WriteMakewild();
  WriteBigBulletin(bbs.dir, "bulletins/BIG.BBS");
  LimitedResult r = RunLimited("vornixview", {"--site", "site"}, bbs.dir.path(), kLittleMemory);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The end of a bulletin with display codes. The listing has no spans, so its page is given its
  // own ending below.
  const std::string shown = "the end</span></pre>\n</section>\n</article>\n";
  const struct {
    const char* page;
    std::string end;  // how the page ends
  } pages[] = {
      {"whoyest.html", shown + "</body>\n</html>\n"},
      {"barchart.html", shown + "</body>\n</html>\n"},
      {"filelist.html", "the end</pre>\n</section>\n</article>\n</body>\n</html>\n"},
      {"index.html", shown + "</section>\n<ul class=\"bulletins\">\n"},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    const std::string page = bbs.dir.Read("site/" + std::string(p.page));
    EXPECT_GT(page.size(), kBigBulletin);
    // The window is wider than in the test above because on the index the list of links follows
    // the chart, and the chart's end is what is looked for.
    EXPECT_NE(page.find(p.end, page.size() - 1000), std::string::npos);
  }
#endif
}

// A refused command line exits with 1 and prints the usage first and the reason last. A missing
// bulletin is an error of the run: it exits with 2 and prints no reason line of that form.
TEST(Vornixview, RefusalsAndErrors) {
  TempDir dir;
  dir.Write("A.BBS", "a\r\n");
  // A refused command line: the usage, then a line saying what was refused.
  const std::string usage = "Usage: vornixview";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string_view errStart;
    std::string refusal;  // the last line of standard error, for a refusal
  } cases[] = {
      {{}, 1, usage, "no bulletin file given"},
      {{"--html"}, 1, usage, "--html needs a file name"},
      {{"--html", "x.html"}, 1, usage, "no bulletin file given"},
      {{"--text", "--html", "x.html", "A.BBS"},
       1,
       usage,
       "only one of --text, --html and --site: --html"},
      {{"--colour", "A.BBS"}, 1, usage, "unknown option --colour"},
      {{"--color=sometimes", "A.BBS"},
       1,
       usage,
       "--color takes always, never or auto, not \"sometimes\""},
      {{"--text", "--color", "A.BBS"},
       1,
       usage,
       "--color goes with showing bulletins on the terminal"},
      {{"--site"}, 1, usage, "--site needs a directory"},
      {{"--html", "x.html", "--history", "h", "A.BBS"}, 1, usage, "--history goes with --site"},
      {{"--site", "out", "--history"}, 1, usage, "--history needs a directory"},
      {{"--site", "out", "--history="}, 1, usage, "--history needs a directory, not an empty one"},
      {{"--site", "out", "--history", "a", "--history=b"}, 1, usage, "--history is given twice"},
      {{"--site="}, 1, usage, "--site needs a directory, not an empty one"},
      {{"--site", "out", "A.CFG", "B.CFG"},
       1,
       usage,
       "--site takes one configuration file at most"},
      {{"--site", "out", "--html", "x.html"},
       1,
       usage,
       "only one of --text, --html and --site: --html"},
      {{"--pauses", "A.BBS"}, 1, usage, "--pauses goes with --site"},
      {{"--html", "x.html", "--pauses", "A.BBS"}, 1, usage, "--pauses goes with --site"},
      {{"--text", "A.BBS", "MISSING.BBS"}, 2, "Runtime error 2: file not found: ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    ProgramResult r = RunProgram("vornixview", c.args, dir.path());
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart);
    EXPECT_EQ(r.out, "");  // a missing file stops before anything is shown
    if (c.refusal.empty()) continue;
    const std::string last = "vornixview: " + c.refusal + "; see vornixview --help\n";
    // The sizes are unsigned, so the subtraction below would wrap round if the output were shorter
    // than the expected line.
    ASSERT_GE(r.err.size(), last.size());
    EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last);
  }
  ProgramResult help = RunProgram("vornixview", {"--help"}, dir.path());
  EXPECT_EQ(help.exitCode, 0);
  // 17 is the length of "Usage: vornixview". Help that was asked for goes to standard output,
  // unlike the usage after a refusal.
  EXPECT_EQ(help.out.substr(0, 17), "Usage: vornixview");
  // A missing bulletin leaves no HTML page behind.
  RunProgram("vornixview", {"--html", "x.html", "MISSING.BBS"}, dir.path());
  EXPECT_FALSE(dir.Exists("x.html"));
}

// Runs vornixview on a pseudo-terminal; at each prompt sends the next key.
struct TerminalRun {
  // Holds all that came through the terminal, with prompts and escape sequences in among the text.
  std::string out;
  int exitCode = -1;
  int prompts = 0;
};

// args is taken by value because execv wants pointers to characters that can be changed; the
// strings stay alive in the child until the call. When keys runs out, a space is typed at further
// prompts, so a run does not stop for lack of keys.
TerminalRun RunOnTerminal(const TempDir& dir, std::vector<std::string> args, std::string keys) {
  std::string exe = std::string(VORNIX_BIN_DIR) + "/vornixview";
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    // _exit leaves the child at once, without running the exit handlers or flushing the buffers it
    // has copied from the test process. The last _exit is reached only if execv fails.
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    std::vector<char*> argv{exe.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  TerminalRun run;
  size_t seenPrompts = 0;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;  // the viewer hangs: give up, the test fails
    char buffer[4096];
    ssize_t n = read(master, buffer, sizeof buffer);
    // On Linux, reading the master side fails once the other side is closed, so an error counts as
    // the end just as zero does.
    if (n <= 0) break;  // the viewer has ended
    run.out.append(buffer, size_t(n));
    // The search runs over everything received so far, so a prompt split between two reads is
    // still found. Moving seenPrompts one past the hit keeps a prompt from being answered twice.
    for (size_t at; (at = run.out.find("Press a key", seenPrompts)) != std::string::npos;) {
      seenPrompts = at + 1;
      ++run.prompts;
      std::string key = keys.empty() ? std::string(" ") : keys.substr(0, 1);
      if (!keys.empty()) keys.erase(0, 1);
      if (write(master, key.data(), 1) != 1) break;
    }
  }
  close(master);
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == 0) kill(pid, SIGKILL);
  // Collects a child that was killed. If the call above has already collected it, this one finds
  // nothing and status keeps its value.
  waitpid(pid, &status, 0);
  // A death by signal is reported as shells do it, 128 plus the signal's number: SIGKILL, 9, gives
  // 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(Vornixview, OnATerminalEachPauseWaitsForAKey) {
  TempDir dir;
  dir.Write("A.BBS", std::string(kTwoScreens));
  // z and Z occur in neither the bulletin nor the prompt, so finding either in the output would
  // mean the terminal had echoed it.
  TerminalRun run = RunOnTerminal(dir, {"A.BBS"}, "zZ");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.prompts, 2);
  size_t first = run.out.find("first screen"), second = run.out.find("second screen");
  ASSERT_NE(second, std::string::npos) << run.out;
  // The first prompt comes between the screens, which are cleared.
  EXPECT_LT(first, run.out.find("Press a key"));
  EXPECT_GT(second, run.out.find("Press a key"));
  // The two sequences move the cursor to the top left and clear the screen.
  EXPECT_NE(run.out.find("\x1b[H\x1b[2J"), std::string::npos);
  // Typed keys are not echoed into the bulletin.
  EXPECT_EQ(run.out.find_first_of("zZ"), std::string::npos);
}

TEST(Vornixview, OnATerminalNSkipsQStopsAndNoPauseGoesOn) {
  TempDir dir;
  dir.Write("A.BBS", std::string(kTwoScreens));
  dir.Write("B.BBS", "@CLS@\r\nbee\r\n@PAUSE@\r\n");
  // n at the first prompt drops the rest of A.BBS, its second prompt included, and the space then
  // answers the one in B.BBS: two prompts in all.
  TerminalRun next = RunOnTerminal(dir, {"A.BBS", "B.BBS"}, "n ");
  EXPECT_EQ(next.exitCode, 0);
  EXPECT_EQ(next.prompts, 2);
  EXPECT_EQ(next.out.find("second screen"), std::string::npos);
  EXPECT_NE(next.out.find("bee"), std::string::npos);

  // q drops the bulletins still to come as well, and stopping this way counts as success.
  TerminalRun quit = RunOnTerminal(dir, {"A.BBS", "B.BBS"}, "q");
  EXPECT_EQ(quit.exitCode, 0);
  EXPECT_EQ(quit.prompts, 1);
  EXPECT_EQ(quit.out.find("second screen"), std::string::npos);
  EXPECT_EQ(quit.out.find("bee"), std::string::npos);

  // No keys are needed, as there is no prompt, but the second screen must still come.
  TerminalRun noPause = RunOnTerminal(dir, {"--no-pause", "A.BBS"}, "");
  EXPECT_EQ(noPause.exitCode, 0);
  EXPECT_EQ(noPause.prompts, 0);
  EXPECT_NE(noPause.out.find("second screen"), std::string::npos);
}

}  // namespace
}  // namespace vornix::testing
