// vornix on activity logs as a BBS sets them up: a log that is a symbolic
// link, a log owned by another user with a mode of its own, a Ctrl-Z inside a
// log, a log of one line larger than memory should hold, a run that runs out
// of memory, and a selected node without a record. Node 2's log is a copy of
// node 1's as it was before the change, so that node 2 shows what node 1
// must end up as in the same run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "common/config_record.h"
#include "tests/support/bbs_fixture.h"
#include "tests/support/sample_bbs.h"

namespace vornix {
namespace {

using testing::LimitedResult;
using testing::SampleBbs;
using testing::SampleSize;
using testing::Snapshot;

std::string RecordOf(const std::string& config, int node) {
  return config.substr(testing::NodeRecordAt(node), 220);
}

// A sample BBS whose calls span three days, trimmed to one day with backup:
// the first day's calls go. Node 2's log is node 1's.
class TwinLogs : public ::testing::Test {
 protected:
  explicit TwinLogs(int64_t calls = 24) : bbs_(Size(calls)) {
    ConfigRecord config = bbs_.Config();
    config.DaysToTrim = 1;
    config.BackupLogs = 1;
    bbs_.SetConfig(config);
    log_ = bbs_.dir.Read("Activity.001");
    bbs_.dir.Write("Activity.002", log_);
  }
  static SampleSize Size(int64_t calls) {
    SampleSize size;
    size.callsPerNode = calls;
    size.days = std::max<int>(3, int(calls / 1000));  // calls of a node on distinct minutes
    return size;
  }
  LimitedResult Run(const testing::RunLimits& limits = {}) {
    LimitedResult r = bbs_.RunVornix(limits);
    EXPECT_FALSE(testing::SanitizerReported(r.err)) << r.err;
    return r;
  }
  // Node 2 as the run left it: the trimmed log and the backup.
  void ExpectTrimmedLikeNode2(const std::string& log, const std::string& backup) {
    const std::string trimmed = bbs_.dir.Read("Activity.002");
    EXPECT_NE(trimmed, log_) << "the fixture's calls must be trimmed";
    EXPECT_EQ(bbs_.dir.Read(log), trimmed);
    EXPECT_EQ(bbs_.dir.Read(backup), bbs_.dir.Read("ActivVRX.002"));
  }
  void ExpectCountedLikeNode2() {
    const std::string config = bbs_.dir.Read("VORNIXNT.CFG");
    EXPECT_EQ(RecordOf(config, 1), RecordOf(config, 2));
  }

  SampleBbs bbs_;
  std::string log_;  // both nodes' log before the run
};

TEST_F(TwinLogs, ALinkedLogStaysALinkAndItsTargetIsTrimmed) {
  bbs_.dir.MakeDir("real");
  bbs_.dir.Write("real/node1.log", log_);
  bbs_.dir.Remove("Activity.001");
  ASSERT_EQ(symlink("real/node1.log", (bbs_.dir / "Activity.001").c_str()), 0);
  LimitedResult r = Run();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  char target[256] = {};
  ASSERT_GT(readlink((bbs_.dir / "Activity.001").c_str(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "real/node1.log");
  // The backup lives beside the file the link leads to.
  ExpectTrimmedLikeNode2("real/node1.log", "real/ActivVRX.001");
  EXPECT_FALSE(bbs_.dir.Exists("ActivVRX.001"));
  ExpectCountedLikeNode2();
}

TEST_F(TwinLogs, AnotherUsersLogKeepsItsOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the log to another user";
  const std::string path = bbs_.dir / "Activity.001";
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  LimitedResult r = Run();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ExpectTrimmedLikeNode2("Activity.001", "ActivVRX.001");
}

// The text ends at a Ctrl-Z for the reader: what follows it is not counted,
// and the trimming carries it over unchanged.
TEST_F(TwinLogs, BytesAfterACtrlZStayAndAreNotCounted) {
  const size_t lastCall = log_.rfind("\r\n-");
  ASSERT_NE(lastCall, std::string::npos);
  const std::string after = "\x1A" + log_.substr(lastCall + 2) + "\x1A\r\nmore\r\n";
  bbs_.dir.Write("Activity.001", log_ + after);
  LimitedResult r = Run();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(bbs_.dir.Read("Activity.001"), bbs_.dir.Read("Activity.002") + after);
  EXPECT_EQ(bbs_.dir.Read("ActivVRX.001"), log_ + after);
  ExpectCountedLikeNode2();
}

// Writes text to path after `hole` bytes of NUL that take no disk space.
void WriteAfterHole(const std::string& path, int64_t hole, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, text.data(), text.size(), hole), ssize_t(text.size()));
  ASSERT_EQ(close(fd), 0);
}

// A log whose first line is 1 GB long (NUL bytes, before the first
// separator): it is read and trimmed in little memory, and the trimmed log
// is node 2's.
TEST_F(TwinLogs, ALineOfAGigabyteNeedsLittleMemory) {
  const int64_t gigabyte = int64_t(1) << 30;
  WriteAfterHole(bbs_.dir / "Activity.001", gigabyte, "\r\n" + log_);
  LimitedResult r = Run({120, -1, -1});
  ASSERT_EQ(r.exitCode, 0) << r.err;
#if defined(__SANITIZE_ADDRESS__)
  const int64_t boundKb = 400 * 1024;  // the sanitizer's own memory on top
#else
  const int64_t boundKb = 64 * 1024;
#endif
  EXPECT_LT(r.maxResidentKb, boundKb);
  EXPECT_EQ(bbs_.dir.Read("Activity.001"), bbs_.dir.Read("Activity.002"));
  ExpectCountedLikeNode2();
  struct stat st;
  ASSERT_EQ(stat((bbs_.dir / "ActivVRX.001").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, gigabyte + 2 + int64_t(log_.size()));
}

// A selected node whose record lies beyond the end of the configuration:
// its line, the other nodes counted and trimmed, and exit code 65.
TEST_F(TwinLogs, ANodeWithoutARecordEndsTheRunWith65) {
  std::string config = bbs_.dir.Read("VORNIXNT.CFG");
  config.resize(testing::NodeRecordAt(2));
  bbs_.dir.Write("VORNIXNT.CFG", config);
  LimitedResult r = Run();
  EXPECT_EQ(r.exitCode, 65);
  // The critical error is a warning: on standard error, the run goes on.
  EXPECT_EQ(r.err, "Critical Error.  Config file not set up correctly!\n");
  EXPECT_NE(r.out.find("Processing Node 002\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Thank you for Using Vornix"), std::string::npos);
  EXPECT_EQ(bbs_.dir.Read("VORNIXNT.CFG").size(), config.size());
  EXPECT_NE(bbs_.dir.Read("Activity.001"), log_);
  EXPECT_EQ(bbs_.dir.Read("Activity.002"), log_);
}

class ManyCalls : public TwinLogs {
 protected:
  ManyCalls() : TwinLogs(100000) {}
};

// The who-called list of 100,000 new calls does not fit a data limit of
// 6 MB: the run stops naming the log it was reading, and the log and the
// records are as they were.
TEST_F(ManyCalls, RunningOutOfMemoryNamesTheLogBeingRead) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's memory counts as data";
#else
  const Snapshot before = bbs_.Take();
  LimitedResult r = Run({60, -1, 6 << 20});
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(r.err, "vornix: out of memory while reading " + bbs_.Root() + "Activity.001\n");
  const Snapshot after = bbs_.Take();
  EXPECT_EQ(after.at("VORNIXNT.CFG"), before.at("VORNIXNT.CFG"));
  EXPECT_EQ(after.at("Activity.001"), before.at("Activity.001"));
#endif
}

}  // namespace
}  // namespace vornix
