// The trimming of a live log: what it leaves (log, backup, no temporary
// names), a Ctrl-Z inside the log, a symbolic-link log, the owner and mode,
// and what happens when another program has the log open, opens it during
// the trim or at the swap, with and without leases.
#include "generator/activity/trim/log_trimmer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "generator/activity/trim/trim_recovery.h"
#include "generator/activity/trim/trim_text.h"
#include "platform/env.h"
#include "platform/log_lease.h"
#include "tests/generator/activity/trim_fixture.h"

namespace vornix::activity::trimming {
namespace {

// The host's files, for the recoveries that need no faults.
HostEnv host;

using std::chrono::milliseconds;

TrimOptions Quick(bool leases = true) {
  TrimOptions options;
  options.useLeases = leases;
  options.settle = milliseconds(5);
  options.leaseWait = milliseconds(50);
  return options;
}

// Appends bytes to a file by name, as a BBS node adds a call.
int AppendByName(const std::string& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND);
  if (fd < 0) return 10;
  bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  close(fd);
  return ok ? 0 : 11;
}

// A pipe for a child to say it is ready.
struct Signal {
  int fds[2];
  Signal() {
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
  }
  ~Signal() {
    close(fds[0]);
    close(fds[1]);
  }
  void Give() { (void)!write(fds[1], "x", 1); }
  void Await() {
    char c;
    (void)!read(fds[0], &c, 1);
  }
};

const std::string kTrimmedMay = TrimmedText(MayLog(), MayCutoff());

TEST(LogTrimmerTest, LeavesTheTrimmedLogAndTheBackupAndNothingElse) {
  for (bool backup : {false, true}) {
    SCOPED_TRACE(backup);
    NodeDir node(MayLog());
    node.Write("ACTIVVRX.001", "an older backup\r\n");
    TrimResult result = node.Trim(backup, Quick());
    EXPECT_EQ(result.outcome, TrimOutcome::kTrimmed);
    EXPECT_TRUE(result.leased);
    DirState expected{{"ACTIVITY.001", kTrimmedMay}};
    if (backup) expected["ACTIVVRX.001"] = MayLog();
    EXPECT_EQ(node.State(), expected);
  }
}

TEST(LogTrimmerTest, BytesAfterACtrlZAreCarriedOver) {
  const std::string tail =
      "\x1A"
      "after the end\r\n" +
      NumberedCall("Z", 1);
  struct Case {
    const char* what;
    std::string log;
    std::string trimmed;
  };
  const Case cases[] = {
      {"in the kept part", MayLog() + tail, kTrimmedMay + tail},
      {"in the dropped part", LogText().Call("10:00", "04/30/92", "Old").text + tail, tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NodeDir node(c.log);
    EXPECT_EQ(node.Trim(true, Quick()).outcome, TrimOutcome::kTrimmed);
    EXPECT_EQ(node.Log(), c.trimmed);
    EXPECT_EQ(node.Read("ACTIVVRX.001"), c.log);
  }
}

// The BBS had written part of a call when the trim came (a node that closes
// the log between the two parts): the trimmed log ends with the same bytes,
// and the rest it writes afterwards completes the call.
TEST(LogTrimmerTest, AHalfWrittenCallIsCompletedByItsRest) {
  const std::string call = NumberedCall("H", 1);
  struct Case {
    const char* what;
    size_t cut;
  };
  const Case cases[] = {
      {"in the separator", 10},
      {"in the header's date", call.find("05/06/92") + 4},
      {"between the header's CR and LF", call.find("05/06/92") + 9},
      {"in the content line", call.size() - 4},
  };
  for (bool leases : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (leases ? "" : ", no leases"));
      const std::string half = call.substr(0, c.cut);
      NodeDir node(MayLog() + half);
      EXPECT_EQ(node.Trim(true, Quick(leases)).outcome, TrimOutcome::kTrimmed);
      EXPECT_EQ(node.State(), (DirState{{"ACTIVITY.001", kTrimmedMay + half},
                                        {"ACTIVVRX.001", MayLog() + half}}));
      EXPECT_EQ(AppendByName(node.LogName(), call.substr(c.cut)), 0);
      EXPECT_EQ(node.Log(), kTrimmedMay + call);
    }
  }
}

TEST(LogTrimmerTest, ASymbolicLinkStaysALinkAndItsTargetIsTrimmed) {
  testing::TempDir root;
  root.MakeDir("bbs");
  root.MakeDir("real");
  root.Write("real/ACTIVITY.001", MayLog());
  ASSERT_EQ(symlink("../real/ACTIVITY.001", (root / "bbs/ACTIVITY.001").c_str()), 0);
  TrimRequest request;
  request.files = TrimFilesFor(root / "bbs/ACTIVITY.001");
  request.cutoff = MayCutoff();
  request.backup = true;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(TrimActivityLog(host, request, Quick()).outcome, TrimOutcome::kTrimmed);
    EXPECT_EQ(StateOf(root / "bbs"), (DirState{{"ACTIVITY.001", "-> ../real/ACTIVITY.001"}}));
    EXPECT_EQ(StateOf(root / "real"),
              (DirState{{"ACTIVITY.001", kTrimmedMay},
                        {"ACTIVVRX.001", run == 0 ? MayLog() : kTrimmedMay}}));
  }
}

TEST(LogTrimmerTest, TheNewLogKeepsTheOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the log to another user";
  for (bool leases : {true, false}) {
    SCOPED_TRACE(leases);
    NodeDir node(MayLog());
    const std::string log = node.LogName();
    ASSERT_EQ(chown(log.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(log.c_str(), 0640), 0);
    EXPECT_EQ(node.Trim(true, Quick(leases)).outcome, TrimOutcome::kTrimmed);
    struct stat st;
    ASSERT_EQ(stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(node.Log(), kTrimmedMay);
  }
}

// Where this user may not give the new log the old one's owner (and gets no
// lease on another user's file) the log stays as it is.
TEST(LogTrimmerTest, AnotherUsersLogIsLeftUntrimmedWhenItsOwnerCannotBeKept) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a trim as another user";
  NodeDir node(MayLog());
  ASSERT_EQ(chmod(node.dir().path().c_str(), 0777), 0);
  const int outcome = InChild([&] {
    if (setgid(65534) != 0 || setuid(65534) != 0) return 90;
    TrimResult result = node.Trim(true, Quick());
    return result.leased ? 91 : int(result.outcome);
  });
  EXPECT_EQ(outcome, int(TrimOutcome::kOwnerNotKept));
  EXPECT_EQ(node.State(), (DirState{{"ACTIVITY.001", MayLog()}}));
}

TEST(LogTrimmerTest, ALogAnotherProgramHoldsOpenIsLeftUntrimmed) {
  for (bool leases : {true, false}) {
    SCOPED_TRACE(leases);
    NodeDir node(MayLog());
    Signal ready, done;
    Child holder([&] {
      int fd = open(node.LogName().c_str(), O_WRONLY | O_APPEND);
      ready.Give();
      done.Await();
      close(fd);
      return 0;
    });
    ready.Await();
    TrimResult result = node.Trim(true, Quick(leases));
    done.Give();
    EXPECT_EQ(result.outcome, TrimOutcome::kLogBusy);
    EXPECT_EQ(node.State(), (DirState{{"ACTIVITY.001", MayLog()}}));
    EXPECT_EQ(holder.Wait(), 0);
  }
}

// An open of the log while it is leased for the swap breaks the lease: the
// lease goes at once, and the lease break does not end the process. An
// opener that appends and closes again is let go and its call taken into the
// trimmed text before the lease is tried again; one that keeps the log open
// longer than the trim waits for the lease leaves the log untrimmed, its call
// in the untouched log and the older backup as it was.
TEST(LogTrimmerTest, AnOpenWhileTheLogIsLeasedForTheSwap) {
  for (bool keepsItOpen : {false, true}) {
    SCOPED_TRACE(keepsItOpen);
    NodeDir node(MayLog());
    node.Write("ACTIVVRX.001", "older backup\r\n");
    const std::string call = NumberedCall("O", 1);
    std::optional<Child> opener;
    TrimOptions options = Quick();
    options.onStep = [&](TrimStep at) {
      if (at != TrimStep::kLeaseTaken || opener) return;
      TakeLeaseBreakNote();
      opener.emplace([&] {
        int fd = open(node.LogName().c_str(), O_WRONLY | O_APPEND);
        if (fd < 0) return 1;
        const bool written = write(fd, call.data(), call.size()) == ssize_t(call.size());
        if (keepsItOpen) usleep(300 * 1000);
        close(fd);
        return written ? 0 : 1;
      });
      ASSERT_TRUE(WaitForLeaseBreak());
    };
    TrimResult result = node.Trim(true, options);
    ASSERT_TRUE(opener);
    EXPECT_EQ(opener->Wait(), 0);
    if (keepsItOpen) {
      EXPECT_EQ(result.outcome, TrimOutcome::kOpenedMeanwhile);
      EXPECT_EQ(node.State(), (DirState{{"ACTIVITY.001", MayLog() + call},
                                        {"ACTIVVRX.001", "older backup\r\n"}}));
    } else {
      EXPECT_EQ(result.outcome, TrimOutcome::kTrimmed);
      EXPECT_EQ(node.State(), (DirState{{"ACTIVITY.001", kTrimmedMay + call},
                                        {"ACTIVVRX.001", MayLog() + call}}));
    }
  }
}

// The log is leased only from the look for growth to the end of the hold:
// while the text is written and synced, the note written and the names
// synced, a writer opens the log at once (an open that would wait fails
// here), and what it appends is carried into the trimmed log. While the log
// is leased an open would wait; after the hold it opens at once again.
TEST(LogTrimmerTest, TheLogIsLeasedOnlyAroundTheSwap) {
  struct Case {
    TrimStep step;
    bool opensAtOnce;
  };
  const Case cases[] = {{TrimStep::kLogChecked, true},  {TrimStep::kTextStarted, true},
                        {TrimStep::kTextWritten, true}, {TrimStep::kNoteWritten, true},
                        {TrimStep::kOldLinked, true},   {TrimStep::kLeaseTaken, false},
                        {TrimStep::kReplaced, false},   {TrimStep::kTailCarried, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.step));
    NodeDir node(MayLog());
    const std::string call = NumberedCall("W", 1);
    TrimOptions options = Quick();
    options.onStep = [&](TrimStep at) {
      if (at != c.step) return;
      const int status = InChild([&] {
        int fd = open(node.LogName().c_str(), O_WRONLY | O_APPEND | O_NONBLOCK);
        if (fd < 0) return errno == EWOULDBLOCK ? 2 : 1;
        const bool written = write(fd, call.data(), call.size()) == ssize_t(call.size());
        close(fd);
        return written ? 0 : 1;
      });
      EXPECT_EQ(status, c.opensAtOnce ? 0 : 2);
    };
    TrimResult result = node.Trim(true, options);
    EXPECT_TRUE(result.leased);
    if (!c.opensAtOnce) continue;
    EXPECT_EQ(result.outcome, TrimOutcome::kTrimmed);
    if (c.step == TrimStep::kTailCarried) {
      // Written into the new log after the trim had let it go.
      EXPECT_EQ(node.Log(), kTrimmedMay + call);
      continue;
    }
    EXPECT_EQ(node.State(),
              (DirState{{"ACTIVITY.001", kTrimmedMay + call}, {"ACTIVVRX.001", MayLog() + call}}));
  }
}

// A call whose first line was half written when the text was written and
// synced is finished meanwhile: the trimmed log holds it whole, the line
// end written for the shorter log gone.
TEST(LogTrimmerTest, ALineFinishedWhileTheTextIsWrittenStaysWhole) {
  const std::string call = NumberedCall("H", 1);
  const size_t half = call.find('\n') / 2;
  for (TrimStep step : {TrimStep::kTextWritten, TrimStep::kOldLinked}) {
    SCOPED_TRACE(int(step));
    NodeDir node(MayLog() + call.substr(0, half));
    TrimOptions options = Quick();
    options.onStep = [&](TrimStep at) {
      if (at == step) {
        EXPECT_EQ(InChild([&] { return AppendByName(node.LogName(), call.substr(half)); }), 0);
      }
    };
    EXPECT_EQ(node.Trim(true, options).outcome, TrimOutcome::kTrimmed);
    EXPECT_EQ(node.State(),
              (DirState{{"ACTIVITY.001", kTrimmedMay + call}, {"ACTIVVRX.001", MayLog() + call}}));
  }
}

// Without leases a call appended while the text is copied, or just before
// the swap, is carried into the trimmed log.
TEST(LogTrimmerTest, WithoutLeasesWhatGrowsBeforeTheSwapIsCarriedOver) {
  for (TrimStep step : {TrimStep::kTextStarted, TrimStep::kOldLinked}) {
    SCOPED_TRACE(int(step));
    NodeDir node(MayLog());
    TrimOptions options = Quick(false);
    options.onStep = [&](TrimStep at) {
      if (at == step) {
        EXPECT_EQ(InChild([&] { return AppendByName(node.LogName(), NumberedCall("G", 1)); }), 0);
      }
    };
    TrimResult result = node.Trim(true, options);
    EXPECT_EQ(result.outcome, TrimOutcome::kTrimmed);
    EXPECT_FALSE(result.leased);
    EXPECT_EQ(node.State(), (DirState{{"ACTIVITY.001", kTrimmedMay + NumberedCall("G", 1)},
                                      {"ACTIVVRX.001", MayLog() + NumberedCall("G", 1)}}));
  }
}

// An open that was under way at the rename lands on the old file (here: an
// open through the old file's second name right after the swap). What it
// writes is appended to the new log once it has closed the old file.
TEST(LogTrimmerTest, ACallWrittenToTheOldFileAtTheSwapEndsUpInTheLog) {
  for (bool leases : {true, false}) {
    SCOPED_TRACE(leases);
    NodeDir node(MayLog());
    std::optional<Child> late;
    TrimOptions options = Quick(leases);
    options.onStep = [&](TrimStep at) {
      if (at != TrimStep::kReplaced) return;
      TakeLeaseBreakNote();
      Signal opened;
      late.emplace([&] {
        int fd = open((node.dir() / "ACTIVVRO.001").c_str(), O_WRONLY | O_APPEND);
        opened.Give();
        std::string call = NumberedCall("L", 1);
        bool ok = write(fd, call.data(), call.size()) == ssize_t(call.size());
        usleep(30000);
        close(fd);
        return ok ? 0 : 1;
      });
      if (leases) {
        ASSERT_TRUE(WaitForLeaseBreak());
      } else {
        opened.Await();
      }
    };
    TrimResult result = node.Trim(true, options);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->Wait(), 0);
    EXPECT_EQ(result.outcome, TrimOutcome::kTrimmed);
    EXPECT_EQ(result.carriedBytes, int64_t(NumberedCall("L", 1).size()));
    EXPECT_EQ(node.State(), (DirState{{"ACTIVITY.001", kTrimmedMay + NumberedCall("L", 1)},
                                      {"ACTIVVRX.001", MayLog() + NumberedCall("L", 1)}}));
  }
}

// A program that opened the old file at the swap and keeps it open: the
// trim ends with the note and the old file's second name in place, and the
// next run's recovery carries over what it wrote and ends the trim.
TEST(LogTrimmerTest, AProgramKeepingTheOldFileOpenIsFinishedByTheNextRun) {
  NodeDir node(MayLog());
  Signal wroteFirst, writeSecond;
  std::optional<Child> late;
  TrimOptions options = Quick();
  options.closeWait = milliseconds(100);
  options.onStep = [&](TrimStep at) {
    if (at != TrimStep::kReplaced) return;
    TakeLeaseBreakNote();
    late.emplace([&] {
      int fd = open((node.dir() / "ACTIVVRO.001").c_str(), O_WRONLY | O_APPEND);
      std::string first = NumberedCall("K", 1), second = NumberedCall("K", 2);
      bool ok = write(fd, first.data(), first.size()) == ssize_t(first.size());
      wroteFirst.Give();
      writeSecond.Await();
      ok = ok && write(fd, second.data(), second.size()) == ssize_t(second.size());
      close(fd);
      return ok ? 0 : 1;
    });
    ASSERT_TRUE(WaitForLeaseBreak());
  };
  TrimResult result = node.Trim(true, options);
  EXPECT_EQ(result.outcome, TrimOutcome::kOldLogStillOpen);
  wroteFirst.Await();
  EXPECT_TRUE(node.Has("ACTIVVRJ.001"));
  EXPECT_TRUE(node.Has("ACTIVVRO.001"));

  // Still open: the recovery carries what is there and waits for another run.
  RecoveryReport first = RecoverTrim(host, node.Files(), Quick());
  EXPECT_EQ(first.lines.back(), "Old ACTIVITY.001 still open: trim ends next run");
  EXPECT_EQ(CallNumbers(node.Log(), "K"), (std::vector<int>{1}));

  writeSecond.Give();
  ASSERT_EQ(late->Wait(), 0);
  RecoveryReport second = RecoverTrim(host, node.Files(), Quick());
  EXPECT_EQ(second.lines.back(), "ACTIVITY.001: stopped trim finished");
  const std::string calls = NumberedCall("K", 1) + NumberedCall("K", 2);
  EXPECT_EQ(node.State(),
            (DirState{{"ACTIVITY.001", kTrimmedMay + calls}, {"ACTIVVRX.001", MayLog() + calls}}));
}

TEST(LogTrimmerTest, TheLogReplacedDuringTheTrimIsLeftAlone) {
  NodeDir node(MayLog());
  TrimOptions options = Quick();
  options.onStep = [&](TrimStep at) {
    if (at != TrimStep::kOldLinked) return;
    // Another program rotates the log: the old one moves away, a new one starts.
    ASSERT_EQ(rename(node.LogName().c_str(), (node.dir() / "ROTATED").c_str()), 0);
    node.Write("ACTIVITY.001", "a new log\r\n");
  };
  EXPECT_EQ(node.Trim(true, options).outcome, TrimOutcome::kChangedMeanwhile);
  EXPECT_EQ(node.State(), (DirState{{"ACTIVITY.001", "a new log\r\n"}, {"ROTATED", MayLog()}}));
}

// A new log renamed over the old one before the trim gives the old file its
// second name: the old file has no name left, so it can get none, and the
// trim leaves the new log alone instead of stopping the run.
TEST(LogTrimmerTest, ALogRenamedOverBeforeTheSecondNameIsLeftAlone) {
  NodeDir node(MayLog());
  TrimOptions options = Quick();
  options.onStep = [&](TrimStep at) {
    if (at != TrimStep::kNoteWritten) return;
    node.Write("NEWLOG", "a new log\r\n");
    ASSERT_EQ(rename((node.dir() / "NEWLOG").c_str(), node.LogName().c_str()), 0);
  };
  EXPECT_EQ(node.Trim(true, options).outcome, TrimOutcome::kChangedMeanwhile);
  EXPECT_EQ(node.State(), (DirState{{"ACTIVITY.001", "a new log\r\n"}}));
}

TEST(LogTrimmerTest, LeftoversOfAStoppedTrimAreNeverOverwritten) {
  NodeDir node(MayLog());
  node.Write("ACTIVVRN.001", "whose?");
  EXPECT_EQ(node.Trim(true, Quick()).outcome, TrimOutcome::kLeftoverInTheWay);
  EXPECT_EQ(node.State(), (DirState{{"ACTIVITY.001", MayLog()}, {"ACTIVVRN.001", "whose?"}}));
}

TEST(LogTrimmerTest, AKeptStartFromTheCallerIsUsedWhenItFitsAndIgnoredOtherwise) {
  const std::string log = MayLog();
  const int64_t header = int64_t(log.find(LogText::Header("00:01", "05/05/92", "First Kept")));
  for (KeptStart hint :
       {KeptStart{KeptStart::kCall, header}, KeptStart{KeptStart::kCall, header + 3},
        KeptStart{KeptStart::kTextEnd, 5}, KeptStart{KeptStart::kNothing, 0}}) {
    SCOPED_TRACE(hint.offset);
    NodeDir node(log);
    TrimRequest request;
    request.files = node.Files();
    request.cutoff = MayCutoff();
    request.keptStart = hint;
    request.keptStartOf = FactsOf(node.LogName())->id;
    EXPECT_EQ(TrimActivityLog(host, request, Quick()).outcome, TrimOutcome::kTrimmed);
    EXPECT_EQ(node.Log(), kTrimmedMay);
  }
}

// A kept start that fits the log's bytes (a header line starts there) but
// that the caller found in another file is not this log's: the trimmer looks
// for the start itself. Found in this very file, it is taken as it is.
TEST(LogTrimmerTest, AKeptStartFoundInAnotherFileIsNotUsed) {
  const std::string log = MayLog();
  // An old call's header: a line start, but not where the kept part starts.
  const int64_t old = int64_t(log.find(LogText::Header("23:59", "05/04/92", "Late Caller")));
  struct Case {
    const char* foundIn;
    std::string trimmed;
  };
  for (const Case& c : {Case{"ACTIVITY.BAK", kTrimmedMay},
                        Case{"ACTIVITY.001", kDashes + "\r\n" + log.substr(size_t(old))}}) {
    SCOPED_TRACE(c.foundIn);
    NodeDir node(log);
    // The log's copy: the same bytes, another file.
    node.Write("ACTIVITY.BAK", log);
    TrimRequest request;
    request.files = node.Files();
    request.cutoff = MayCutoff();
    request.keptStart = KeptStart{KeptStart::kCall, old};
    request.keptStartOf = FactsOf(node.dir() / c.foundIn)->id;
    EXPECT_EQ(TrimActivityLog(host, request, Quick()).outcome, TrimOutcome::kTrimmed);
    EXPECT_EQ(node.Log(), c.trimmed);
  }
}

// Lines of any length go through bounded buffers: with the process's data
// limited to far less than one line, a log of two such lines is trimmed.
TEST(LogTrimmerTest, MemoryStaysBoundedWhateverTheLongestLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory counts as data";
#else
  const size_t line = 96u << 20;
  std::string log = std::string(40, '-') + "\r\n" + LogText::Header("10:00", "05/04/92", "Old") +
                    "\r\n" + std::string(line, 'o') + "\r\n" + std::string(40, '-') + "\r\n" +
                    LogText::Header("00:01", "05/05/92", "New") + "\r\n";
  const std::string keptHead =
      kDashes + "\r\n" + LogText::Header("00:01", "05/05/92", "New") + "\r\n";
  log += std::string(line, 'n') + "\r\n";
  NodeDir node(log);
  log.clear();
  log.shrink_to_fit();
  const int outcome = InChild([&] {
    rlimit limit{};
    getrlimit(RLIMIT_DATA, &limit);
    // What the test process uses now, and 48 MB more.
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
      if (key == "VmData:") {
        status >> kb;
        break;
      }
    }
    limit.rlim_cur = rlim_t(kb) * 1024 + (48u << 20);
    if (kb == 0 || setrlimit(RLIMIT_DATA, &limit) != 0) return 90;
    return int(node.Trim(false, Quick()).outcome);
  });
  EXPECT_EQ(outcome, int(TrimOutcome::kTrimmed));
  struct stat st;
  ASSERT_EQ(stat(node.LogName().c_str(), &st), 0);
  EXPECT_EQ(size_t(st.st_size), keptHead.size() + line + 2);
#endif
}

TEST(LogTrimmerTest, TheSignalActionOfSigioComesBack) {
  struct sigaction mine {
  }, before{}, after{};
  mine.sa_handler = SIG_IGN;
  sigaction(SIGIO, &mine, &before);
  NodeDir node(MayLog());
  node.Trim(false, Quick());
  sigaction(SIGIO, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

TEST(LogTrimmerTest, OutcomeLinesFitTheProgressWindow) {
  struct Case {
    TrimOutcome outcome;
    const char* line;
  };
  const Case cases[] = {
      {TrimOutcome::kLogBusy, "ACTIVITY.001 in use: not trimmed this run"},
      {TrimOutcome::kOpenedMeanwhile, "ACTIVITY.001 opened meanwhile: not trimmed"},
      {TrimOutcome::kChangedMeanwhile, "ACTIVITY.001 changed meanwhile: not trimmed"},
      {TrimOutcome::kOwnerNotKept, "ACTIVITY.001 owner not settable: not trimmed"},
      {TrimOutcome::kLeftoverInTheWay, "ACTIVITY.001 has leftovers: not trimmed"},
      {TrimOutcome::kOldLogStillOpen, "ACTIVITY.001 trimmed; old copy still open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(TrimOutcomeLine(c.outcome, "C:\\BBS\\ACTIVITY.001"),
              std::optional<std::string>(c.line));
    EXPECT_LE(std::string(c.line).size(), 49u);
  }
  EXPECT_EQ(TrimOutcomeLine(TrimOutcome::kTrimmed, "ACTIVITY.001"), std::nullopt);
}

}  // namespace
}  // namespace vornix::activity::trimming
