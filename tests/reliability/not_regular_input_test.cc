// No program waits on an input that is not a regular file: a FIFO nobody
// writes, a device that never ends (/dev/zero, also through a link) or a
// socket where a log, a database, makewild.dat or the configuration should
// be stops the run at once with the run-time error, and `vornix --check`
// tells of it without waiting either. Every run here has a time limit, so a
// run that waits fails the test instead of hanging it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/io_error.h"
#include "tests/support/sample_bbs.h"

namespace vornix {
namespace {

using testing::LimitedResult;
using testing::RunLimits;
using testing::SampleBbs;

enum class Odd { kFifo, kZeroLink, kSocket };

const char* OddName(Odd odd) {
  switch (odd) {
    case Odd::kFifo:
      return "a FIFO";
    case Odd::kZeroLink:
      return "a link to /dev/zero";
    case Odd::kSocket:
      return "a socket";
  }
  return "";
}

// Puts odd in place of path (whatever was there goes).
void Plant(const std::string& path, Odd odd) {
  ::unlink(path.c_str());
  switch (odd) {
    case Odd::kFifo:
      ASSERT_EQ(mkfifo(path.c_str(), 0666), 0) << std::strerror(errno);
      return;
    case Odd::kZeroLink:
      ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0) << std::strerror(errno);
      return;
    case Odd::kSocket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.size(), sizeof address.sun_path) << path;
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
          << std::strerror(errno);
      ::close(fd);  // the socket's name stays
      return;
    }
  }
}

// Long enough for any run of the small sample, far too short for a run
// that waits on its input.
RunLimits Briefly() {
  RunLimits limits;
  limits.timeoutSeconds = 20;
  return limits;
}

// What the run-time error says of the file.
std::string NotRegular(const std::string& hostPath) {
  return testing::ErrorLine(dos_error::kAccessDenied, hostPath, kNotRegularReason);
}

TEST(NotRegularInput, ARunAndItsCheckEndAtOnce) {
  struct Case {
    const char* file;  // in the sample's one directory
    Odd odd;
    bool checkTells;  // --check names it among its problems
  };
  const Case cases[] = {
      {"Activity.001", Odd::kFifo, true},     {"Activity.002", Odd::kZeroLink, true},
      {"Activity.001", Odd::kSocket, true},   {"allusers.dat", Odd::kFifo, true},
      {"allfiles.dat", Odd::kZeroLink, true}, {"FileArea.dat", Odd::kFifo, true},
      {"makewild.dat", Odd::kFifo, true},     {"makewild.dat", Odd::kZeroLink, true},
      {"VORNIXNT.CFG", Odd::kFifo, false},    {"VORNIXNT.CFG", Odd::kZeroLink, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " is " + OddName(c.odd));
    SampleBbs bbs;
    const std::string kept = bbs.dir.Read(c.file);
    const std::string path = bbs.dir / c.file;
    Plant(path, c.odd);
    // The configuration is named as the run names it, relative.
    const std::string shown = std::string(c.file) == "VORNIXNT.CFG" ? c.file : path;

    const LimitedResult run = bbs.RunVornix(Briefly());
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, dos_error::kAccessDenied);
    EXPECT_EQ(run.err, NotRegular(shown));

    const LimitedResult check =
        testing::RunLimited("vornix", {"--check"}, bbs.dir.path(), Briefly());
    ASSERT_FALSE(check.timedOut);
    EXPECT_NE(check.exitCode, 0);
    const std::string told = check.out + check.err;
    EXPECT_NE(told.find(kNotRegularReason), std::string::npos) << told;
    if (c.checkTells) {
      EXPECT_NE(check.out.find(path), std::string::npos) << check.out;
    }

    // Nothing kept the configuration locked: with the file back, a run goes through.
    ::unlink(path.c_str());
    bbs.dir.Write(c.file, kept);
    const LimitedResult after = bbs.RunVornix(Briefly());
    EXPECT_EQ(after.exitCode, 0) << after.err;
  }
}

// A FIFO given as the configuration to each program that reads one.
TEST(NotRegularInput, AFifoAsTheConfigurationOfEveryProgram) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int exitCode;
    const char* says;  // on stdout or stderr
  };
  const Case cases[] = {
      {"vornix", {"PIPE.CFG"}, 5, kNotRegularReason},
      {"vornix", {"--check", "PIPE.CFG"}, 5, kNotRegularReason},
      {"vornixcfg", {"PIPE.CFG"}, 1, "File PIPE.CFG does not exist or is invalid Cfg file."},
      {"vornixupd", {"PIPE.CFG"}, 5, kNotRegularReason},
      {"vornixview", {"--site", "site", "PIPE.CFG"}, 5, kNotRegularReason},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + (" " + c.args[0]));
    testing::TempDir dir;
    Plant(dir / "PIPE.CFG", Odd::kFifo);
    const LimitedResult r = testing::RunLimited(c.program, c.args, dir.path(), Briefly());
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    EXPECT_FALSE(dir.Exists("site/index.html"));
  }
}

}  // namespace
}  // namespace vornix
