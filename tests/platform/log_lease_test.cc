// Write leases on a log: granted only while no other descriptor of the file
// is open, broken by another process's open (which is held back until the
// lease goes), released by whoever owns the lease last, with SIGIO caught
// exactly while some lease is held; and the look in /proc for other
// processes that have a file open.
#include "platform/log_lease.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>

#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

using testing::TempDir;

// A file of the test's own, open for reading as the trimmer opens a log.
class OpenLog {
 public:
  explicit OpenLog(const TempDir& dir, const std::string& name = "log") : path_(dir / name) {
    dir.Write(name, "calls\r\n");
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  }
  ~OpenLog() {
    if (fd_ >= 0) close(fd_);
  }
  OpenLog(const OpenLog&) = delete;
  OpenLog& operator=(const OpenLog&) = delete;
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  int Lease() const { return fcntl(fd_, F_GETLEASE); }

 private:
  std::string path_;
  int fd_ = -1;
};

// The test's SIGIO action for the time of a test, and the one before back after.
class SigioAction {
 public:
  SigioAction() {
    struct sigaction mine {};
    mine.sa_handler = SIG_IGN;
    sigemptyset(&mine.sa_mask);
    sigaction(SIGIO, &mine, &before_);
  }
  ~SigioAction() { sigaction(SIGIO, &before_, nullptr); }
  SigioAction(const SigioAction&) = delete;
  SigioAction& operator=(const SigioAction&) = delete;
  // True while SIGIO has the test's action, not the lease's handler.
  static bool Ours() {
    struct sigaction now {};
    sigaction(SIGIO, nullptr, &now);
    return now.sa_handler == SIG_IGN;
  }

 private:
  struct sigaction before_ {};
};

#define SKIP_WITHOUT_LEASES(lease)                                                 \
  do {                                                                             \
    if ((lease).Take() == LeaseAttempt::kUnavailable)                              \
      GTEST_SKIP() << "no write leases here (file system, or fs.leases-enable=0)"; \
  } while (false)

TEST(WriteLeaseTest, HeldOnlyWhileNoOtherDescriptorOfTheFileIsOpen) {
  TempDir dir;
  const OpenLog log(dir);
  WriteLease lease(log.fd());
  SKIP_WITHOUT_LEASES(lease);
  EXPECT_TRUE(lease.held());
  EXPECT_TRUE(lease.Intact());
  EXPECT_EQ(log.Lease(), F_WRLCK);
  EXPECT_EQ(lease.Take(), LeaseAttempt::kHeld);  // once held, held
  lease.Release();
  EXPECT_FALSE(lease.held());
  EXPECT_FALSE(lease.Intact());
  EXPECT_EQ(log.Lease(), F_UNLCK);
  lease.Release();  // a second time is nothing

  // This process's own second descriptor counts too.
  const int second = open(log.path().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(second, 0);
  EXPECT_EQ(lease.Take(), LeaseAttempt::kBusy);
  EXPECT_EQ(lease.Take(std::chrono::milliseconds(20)), LeaseAttempt::kBusy);
  EXPECT_FALSE(lease.held());
  close(second);
  EXPECT_EQ(lease.Take(), LeaseAttempt::kHeld);

  // No descriptor: nothing to lease.
  WriteLease none;
  EXPECT_EQ(none.Take(), LeaseAttempt::kUnavailable);
  EXPECT_FALSE(none.Intact());
}

TEST(WriteLeaseTest, AnotherProcessOpeningTheFileBreaksTheLeaseAndWaitsForIt) {
  TempDir dir;
  const OpenLog log(dir);
  WriteLease lease(log.fd());
  SKIP_WITHOUT_LEASES(lease);
  TakeLeaseBreakNote();  // none from before
  int opened[2];
  ASSERT_EQ(pipe(opened), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Held back in open() until the lease goes.
    const int fd = open(log.path().c_str(), O_RDONLY);
    (void)!write(opened[1], "o", 1);
    _exit(fd >= 0 ? 0 : 1);
  }
  close(opened[1]);
  bool noted = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(noted = TakeLeaseBreakNote()) && std::chrono::steady_clock::now() < until) {
    PauseFor(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(noted);
  EXPECT_FALSE(lease.Intact());
  EXPECT_TRUE(lease.held());  // still ours to let go of
  lease.Release();
  char c = 0;
  EXPECT_EQ(read(opened[0], &c, 1), 1);
  close(opened[0]);
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(TakeLeaseBreakNote());
}

TEST(WriteLeaseTest, SigioIsCaughtWhileAnyLeaseIsHeldAndItsActionComesBackAfterTheLast) {
  const SigioAction action;
  TempDir dir;
  const OpenLog first(dir, "first");
  const OpenLog second(dir, "second");
  WriteLease a(first.fd());
  SKIP_WITHOUT_LEASES(a);
  EXPECT_FALSE(SigioAction::Ours());
  WriteLease b(second.fd());
  ASSERT_EQ(b.Take(), LeaseAttempt::kHeld);
  a.Release();
  EXPECT_FALSE(SigioAction::Ours());  // b still needs it caught
  b.Release();
  EXPECT_TRUE(SigioAction::Ours());

  // A lease not granted leaves the action as it was.
  const int other = open(first.path().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_EQ(a.Take(), LeaseAttempt::kBusy);
  close(other);
  EXPECT_TRUE(SigioAction::Ours());
}

TEST(WriteLeaseTest, AMovedLeaseIsReleasedByItsLastOwnerOnly) {
  const SigioAction action;
  TempDir dir;
  const OpenLog first(dir, "first");
  const OpenLog second(dir, "second");
  WriteLease a(first.fd());
  SKIP_WITHOUT_LEASES(a);
  {
    WriteLease taker(std::move(a));
    EXPECT_FALSE(a.held());  // what a move leaves behind
    a.Release();
    EXPECT_TRUE(taker.Intact());
    EXPECT_EQ(first.Lease(), F_WRLCK);
  }
  EXPECT_EQ(first.Lease(), F_UNLCK);
  EXPECT_TRUE(SigioAction::Ours());

  // Assigning over a held lease lets that one go first.
  WriteLease x(first.fd());
  WriteLease y(second.fd());
  ASSERT_EQ(x.Take(), LeaseAttempt::kHeld);
  ASSERT_EQ(y.Take(), LeaseAttempt::kHeld);
  x = std::move(y);
  EXPECT_EQ(first.Lease(), F_UNLCK);
  EXPECT_EQ(second.Lease(), F_WRLCK);
  EXPECT_TRUE(x.Intact());
  EXPECT_FALSE(SigioAction::Ours());
  x.Release();
  EXPECT_EQ(second.Lease(), F_UNLCK);
  EXPECT_TRUE(SigioAction::Ours());
}

TEST(FileOpenElsewhereTest, SeesAnotherProcessThatHasTheFileOpenButNotThisOne) {
  TempDir dir;
  const OpenLog log(dir);  // this process's own descriptor does not count
  struct stat st {};
  ASSERT_EQ(stat(log.path().c_str(), &st), 0);
  // Every process's descriptors can be looked into only with the rights to.
  const OpenElsewhere alone = geteuid() == 0 ? OpenElsewhere::kNo : FileOpenElsewhere(0, 0);
  EXPECT_EQ(FileOpenElsewhere(st.st_dev, st.st_ino), alone);

  int ready[2];
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = open(log.path().c_str(), O_WRONLY | O_APPEND);
    (void)!write(ready[1], "r", 1);
    char c;
    (void)!read(done[0], &c, 1);
    _exit(fd >= 0 ? 0 : 1);
  }
  close(ready[1]);
  close(done[0]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(FileOpenElsewhere(st.st_dev, st.st_ino), OpenElsewhere::kYes);
  (void)!write(done[1], "d", 1);
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  close(ready[0]);
  close(done[1]);
  EXPECT_EQ(FileOpenElsewhere(st.st_dev, st.st_ino), alone);
}

}  // namespace
}  // namespace vornix
