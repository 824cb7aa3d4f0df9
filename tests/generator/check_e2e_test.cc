// build/vornix --check, --quiet, --help and --version end to end: what the
// check says and that it changes nothing, what a quiet run prints, and the
// Linux-style help and version.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "common/day_number.h"
#include "common/exit_codes.h"
#include "common/stamp.h"
#include "generator/activity/trim/trim_text.h"
#include "tests/support/bbs_fixture.h"

namespace vornix {
namespace {

using testing::BbsFixture;
using testing::ProgramResult;
using testing::RunProgram;

// Every call header in a log follows a line of 80 dashes, and Call puts this one in front of each.
const std::string kSeparator(80, '-');

// tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar values. Local time
// is used because the dates in the log are local dates.
CalendarDate Today() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// MM/DD/YY of the day days after today, as the BBS writes it.
std::string LogDate(int days) {
  // The sum is done on serial day numbers, so a step across a month or year end needs no care
  // here: one day before March 1 comes out as the last day of February.
  const CalendarDate today = Today();
  CalendarDate d;
  DateOfSerialDay(SerialDay(today.Year, today.Month, today.Day) + days, d.Year, d.Month, d.Day);
  // The first six characters keep the month and day with their slashes, and characters 8 and 9 are
  // the last two digits of the year: "03/09/2031" gives "03/09/" and "31".
  return DateText(d).substr(0, 6) + DateText(d).substr(8, 2);
}

// The time is the "HH:MM" that opens the header line, and days is counted from today, negative for
// the past. Both lines end in CR LF.
std::string Call(const std::string& time, int days) {
  return kSeparator + "\r\n" + time + " Some Caller [1] - Town at 2400 bps on " + LogDate(days) +
         "\r\n";
}

// The main record, the search data and the records of nodes 1 and 2.
void WriteConfig(const BbsFixture& bbs, int records = 2) {
  // A node record is 220 zero bytes here, so no call counts as seen yet. With two records the file
  // has 3697 + 2 * 220 = 4137 bytes, the size the check must report. Passing 1 leaves node 2
  // without its record.
  bbs.dir.Write("VORNIXNT.CFG", bbs.ConfigBytes() + std::string(size_t(records) * 220, '\0'));
}

// Each line gets its own newline, the last one too, so the result can be compared with the whole
// output of a program.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Two nodes selected, node 1 with a log of three calls from yesterday and one
// dated three years ahead, node 2 without a log; the log scan, who called
// yesterday and trimming are on. Returns node 1's log.
std::string Prepare(BbsFixture& bbs) {
  bbs.WriteMakewild();
  // The fixture itself makes only the bbs directory. Without this one the check would list a
  // missing directory among the problems.
  bbs.dir.MakeDir("bulletins");
  bbs.config.ScanActivityLog = 1;
  bbs.config.WhoCalledYesterday = 1;
  // Yesterday's calls lie well inside seven days, so a run trims none of them and the log still
  // has its four calls when a later check counts them.
  bbs.config.DaysToTrim = 7;
  bbs.config.BulletinPrefix.Set("VRNIX");
  // Node n is at index n - 1, so these two lines select nodes 1 and 2.
  bbs.config.NodesToProcess[0] = 1;
  bbs.config.NodesToProcess[1] = 1;
  // The file takes the fields as they are now. A test that changes bbs.config afterwards has to
  // write the file again.
  WriteConfig(bbs);
  // The future call stands second, not last, so the expected three new calls also prove that the
  // scan goes on past it.
  const std::string log =
      Call("09:00", -1) + Call("10:00", 3 * 365) + Call("11:00", -1) + Call("12:00", -1);
  bbs.dir.Write("bbs/Activity.001", log);
  return log;
}

// The program runs with the temporary directory as its current one, so relative names such as
// "bulletins" are found there. Each run is also checked for escape characters: its standard output
// must be plain text.
ProgramResult Vornix(const BbsFixture& bbs, const std::vector<std::string>& args) {
  ProgramResult r = RunProgram("vornix", args, bbs.dir.path());
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
  return r;
}

// Gives each test a freshly prepared BBS of its own, and keeps the text of node 1's log as
// written, so a test can tell whether the program touched it.
class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override { log = Prepare(bbs); }
  // The qualified name is needed: inside the class this method hides the free function, and a
  // plain Vornix(bbs, args) would not compile.
  ProgramResult Vornix(const std::vector<std::string>& args) { return vornix::Vornix(bbs, args); }

  BbsFixture bbs;
  std::string log;
};

TEST_F(CheckTest, SaysWhatARunWouldDoAndChangesNothing) {
  // Read before the first run, to be compared byte for byte after the check.
  const std::string config = bbs.dir.Read("VORNIXNT.CFG");
  // The cutoff is worked out both before and after the run, since midnight may pass in between and
  // the test can't know which day the program saw. The 7 must match DaysToTrim in Prepare.
  const std::string before = DateText(activity::CutoffDate(Today(), 7));
  ProgramResult r = Vornix({"--check"});
  const std::string after = DateText(activity::CutoffDate(Today(), 7));
  const std::string d = bbs.dir.path();
  EXPECT_EQ(r.exitCode, kExitDone) << r.err;
  EXPECT_EQ(r.err, "");
  auto expected = [&](const std::string& cutoff) {
    // The whole report is compared, so a line added, dropped or moved fails the test. The empty
    // bar-chart path appears under the paths but is no problem, while an empty Who Yest path is
    // one in the cases further down.
    return Lines({
        "Configuration file: VORNIXNT.CFG: version 4.1 (1034), 4137 bytes, 2 node records",
        "Lock: free",
        "Paths, as stored and on this host:",
        "  Path\\Name File list     " + d + "/bulletins/FILES.LST: missing (a run makes it)",
        "  Path\\Name Top ul/dl     " + d + "/bulletins/TOPUPDN.BBS: missing (a run makes it)",
        "  Path\\Name Top Calls     " + d + "/bulletins/TOPCALLS.BBS: missing (a run makes it)",
        "  Path for Activity.xxx   " + d + "/bulletins/: exists",
        "  Path\\Name Who Yest      " + d + "/bulletins/WHOYEST.BBS: missing (a run makes it)",
        "  Path\\Name Top 15 Files  " + d + "/bulletins/TOP15.BBS: missing (a run makes it)",
        "  Path\\Name of BarChart   (empty)",
        "  Path\\Name for Birthdays " + d + "/bulletins/BIRTHDAY.BBS: missing (a run makes it)",
        "  Path for Makewild.dat   " + d + "/bbs/: exists",
        "BBS setup: makewild.dat: " + d + "/bbs/makewild.dat: exists",
        "  The Test Board, sysop Ann Smith",
        "Modules:",
        "  user module: off",
        "  activity module: log scan and node statistics, who called yesterday, trimming",
        "  file-area module: off",
        "Bulletins a run writes:",
        "  Path for Activity.xxx   " + d + "/bulletins/VRNIX001.BBS: missing (a run makes it)",
        "  Path for Activity.xxx   " + d + "/bulletins/VRNIX002.BBS: missing (a run makes it)",
        "  Path\\Name Who Yest      " + d + "/bulletins/WHOYEST.BBS: missing (a run makes it)",
        "Nodes:",
        "  Node 001: " + d + "/bbs/Activity.001: 4 calls, 3 new, 1 dated in the future",
        "  Node 002: no log (" + d + "/bbs/Activity.002)",
        "Trimming: calls before " + cutoff + " go (7 days kept)",
        "Problems:",
        "  none: a run would work",
    });
  };
  // EXPECT_TRUE with two comparisons accepts the cutoff of either day; the output is printed on
  // failure because this form shows no difference by itself.
  EXPECT_TRUE(r.out == expected(before) || r.out == expected(after)) << r.out;
  EXPECT_EQ(bbs.dir.Read("VORNIXNT.CFG"), config);
  EXPECT_EQ(bbs.dir.Read("bbs/Activity.001"), log);
  // Both bulletins were announced as missing, and they must still be missing after the check.
  EXPECT_FALSE(bbs.dir.Exists("bulletins/WHOYEST.BBS"));
  EXPECT_FALSE(bbs.dir.Exists("bulletins/VRNIX001.BBS"));

  // A --json document the run could not write is a problem too.
  r = Vornix({"--check", "--json", "bulletins", "--quiet"});
  // "bulletins" is the directory made by Prepare. The quiet check puts its problem on standard
  // output, not on standard error.
  EXPECT_EQ(r.exitCode, kExitBadConfig);
  EXPECT_EQ(r.out, "vornix: --json names a directory: bulletins\n");

  // After a run the calls it counted are no longer new.
  ASSERT_EQ(Vornix({}).exitCode, kExitDone);
  // The future call must still be reported as waiting: had the run marked it as counted, it would
  // be lost when its date comes.
  r = Vornix({"--check"});
  EXPECT_NE(r.out.find("  Node 001: " + d +
                       "/bbs/Activity.001: 4 calls, 0 new, 1 dated in the "
                       "future\n"),
            std::string::npos)
      << r.out;
}

// Each problem that would stop a run is listed, with exit code 78; the
// quiet check prints the problems alone.
TEST(CheckProblemsTest, ListsWhatWouldStopARun) {
  // The set function spoils one thing in a working BBS. The expected problems come from a function
  // too, because their texts hold the path of a temporary directory that exists only once the
  // fixture is built.
  struct Case {
    const char* what;
    std::function<void(BbsFixture&)> set;
    std::function<std::vector<std::string>(const BbsFixture&)> problems;
  } cases[] = {
      {"an empty bulletin path and a missing bulletin directory",
       [](BbsFixture& b) {
         // Two faults at once show that the check goes on after the first one, and fix the order
         // in which they are listed.
         b.config.WhoYestPath.Set("");
         b.config.NodeBulletinDir.Set(b.dir / "nodes/");
         WriteConfig(b);
       },
       [](const BbsFixture& b) {
         return std::vector<std::string>{
             "Path for Activity.xxx: the directory " + (b.dir / "nodes/") + " does not exist",
             "Path\\Name Who Yest is empty"};
       }},
      {"no makewild.dat", [](BbsFixture& b) { b.dir.Remove("bbs/makewild.dat"); },
       [](const BbsFixture& b) {
         return std::vector<std::string>{"makewild.dat " + (b.dir / "bbs/makewild.dat") +
                                         ": missing"};
       }},
      {"no record for node 2",
       [](BbsFixture& b) {
         // Node 2 now has a log, if an empty one, while the file written next ends after node 1's
         // record.
         b.dir.Write("bbs/Activity.002", "");
         WriteConfig(b, 1);
       },
       [](const BbsFixture&) {
         return std::vector<std::string>{
             "Node 002: the configuration file ends before the node's statistics record; a run "
             "passes the node over (\"Critical Error.  Config file not set up correctly!\")"};
       }},
      {"a configuration of version 4.0",
       [](BbsFixture& b) {
         // The stored number 450 is shown as version 4.0, as 1034 is shown as 4.1 in the full
         // report.
         b.config.Version = 450;
         WriteConfig(b);
       },
       [](const BbsFixture&) {
         return std::vector<std::string>{
             "The configuration file VORNIXNT.CFG is of version 4.0 (450), the layout before this "
             "one: run vornixupd on it first; nothing was changed."};
       }},
      {"no configuration file", [](BbsFixture& b) { b.dir.Remove("VORNIXNT.CFG"); },
       [](const BbsFixture&) {
         return std::vector<std::string>{
             "Configuration file VORNIXNT.CFG: not found (a run shows the usage screen)"};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new BBS for each case, so one case's damage can't reach the next.
    BbsFixture bbs;
    Prepare(bbs);
    c.set(bbs);
    const std::vector<std::string> problems = c.problems(bbs);
    ProgramResult r = Vornix(bbs, {"--check"});
    EXPECT_EQ(r.exitCode, kExitBadConfig);
    std::string listed;
    // The full report indents each problem by two spaces; the quiet check below prints the same
    // texts without the indent.
    for (const std::string& p : problems) listed += "  " + p + "\n";
    const size_t at = r.out.find("Problems:\n");
    ASSERT_NE(at, std::string::npos) << r.out;
    // The comparison runs to the end of the output, so nothing may follow the list of problems.
    EXPECT_EQ(r.out.substr(at), "Problems:\n" + listed);
    EXPECT_EQ(r.err, "");

    r = Vornix(bbs, {"--check", "--quiet"});
    EXPECT_EQ(r.exitCode, kExitBadConfig);
    EXPECT_EQ(r.out, Lines(problems));
  }
}

// The check takes no lock; it says when another program holds one (exit 75).
TEST_F(CheckTest, TakesNoLockAndSaysWhoHoldsIt) {
  // flock needs no write access, so a read-only descriptor is enough to hold the exclusive lock.
  // The program opens the file for itself, and so meets this lock as that of another holder.
  const int fd = open((bbs.dir / "VORNIXNT.CFG").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  ProgramResult r = Vornix({"--check"});
  EXPECT_EQ(r.exitCode, kExitBusy);
  EXPECT_NE(r.out.find("\nLock: held by "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Problems:\n  another program holds the configuration file ("),
            std::string::npos)
      << r.out;
  // Closing the descriptor releases the lock, and the next checks find the file free. With no
  // problem to tell of, the quiet check prints nothing at all.
  close(fd);
  EXPECT_EQ(Vornix({"--check", "--quiet"}).exitCode, kExitDone);
  EXPECT_EQ(Vornix({"--check", "--quiet"}).out, "");
}

// A quiet run prints nothing but its problems: no progress, no closing line.
// The call dated years ahead tells of a BBS clock set wrong.
TEST_F(CheckTest, AQuietRunPrintsNothingButErrors) {
  const std::string future = "Node 001: 1 call dated in the future was left for later\n";
  ProgramResult r = Vornix({"--quiet"});
  // A call left for later is told on standard error but does not change the exit code.
  EXPECT_EQ(r.exitCode, kExitDone) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, future);
  EXPECT_TRUE(bbs.dir.Exists("bulletins/WHOYEST.BBS"));

  // The critical-error line goes to standard error.
  bbs.dir.Write("bbs/Activity.002", "");
  // One record for two selected nodes: node 2 has a log now but no statistics record.
  WriteConfig(bbs, 1);
  r = Vornix({"--quiet"});
  EXPECT_EQ(r.out, "");
  // The message about node 1 comes again, since the future call is still in its log, and it comes
  // before node 2's line because the nodes are taken in order.
  EXPECT_EQ(r.err, future + "Critical Error.  Config file not set up correctly!\n");

  // A refused command line still shows the usage screen, an error its line.
  r = Vornix({"--quiet", "a.cfg", "b.cfg"});
  EXPECT_EQ(r.exitCode, kExitUsage);
  EXPECT_NE(r.out.find("  Usage : "), std::string::npos);
  // Without makewild.dat the run stops before any node is read, so the message about the future
  // call is absent from the expected text.
  bbs.dir.Remove("bbs/makewild.dat");
  r = Vornix({"--quiet"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Runtime error 2: file not found: " + (bbs.dir / "bbs/makewild.dat") + "\n");
}

// The directory is left empty: help and version must work without a configuration file or a BBS.
TEST(VornixOptionsTest, HelpAndVersionGoToStandardOutputWithExitZero) {
  testing::TempDir dir;
  // Help is asked for alone, after a file name and before an option, and wins each time. Only the
  // first list spells out its type; the other braces take theirs from it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"x.cfg", "--help"}, {"--help", "/F=3"}}) {
    SCOPED_TRACE(args[0]);
    ProgramResult r = RunProgram("vornix", args, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // rfind from position 0 can match only at the start, so this tests that the output begins with
    // the usage line.
    EXPECT_EQ(r.out.rfind("Usage: vornix [--json FILE] [--quiet] [config.cfg] [/F=n [/T]]\n", 0),
              0u)
        << r.out;
    for (const char* part : {"/F=n", "/T", "/?", "--json FILE", "--check", "--quiet", "--help",
                             "--version", "\nSee man vornix.\n"}) {
      EXPECT_NE(r.out.find(part), std::string::npos) << part;
    }
  }
  ProgramResult r = RunProgram("vornix", {"--version"}, dir.path());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string("vornix (Vornix) ") + VORNIX_VERSION + "\n");
  EXPECT_EQ(r.err, "");
  // Any other "--" word is a refused command line, as before.
  r = RunProgram("vornix", {"--frobnicate"}, dir.path());
  // Here the older usage screen is expected, with its own exit code, and not the text of --help.
  EXPECT_EQ(r.exitCode, kExitUsage);
  EXPECT_NE(r.out.find("  Usage : "), std::string::npos);
}

}  // namespace
}  // namespace vornix
