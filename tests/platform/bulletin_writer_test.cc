// Bulletins written whole: the previous one stays until the new one is
// complete, a failure anywhere leaves it as it was and no temporary file
// behind, links and names in another letter case lead to the file on disk.
#include "platform/bulletin_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/io_error.h"
#include "tests/support/host_limits.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using testing::TempDir;
using testing::TestEnv;

// The names in a directory, hidden ones included.
std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

int ErrorCodeOf(auto&& op) {
  try {
    op();
  } catch (const IoError& e) {
    return e.code();
  }
  return 0;
}

TEST(BulletinWriterTest, ReplacesTheBulletinWholeWithCrLfLines) {
  TempDir dir;
  dir.Write("WHOYEST.BBS", "yesterday's bulletin, longer than today's\r\n");
  HostEnv env;
  BulletinWriter out(env, dir / "WHOYEST.BBS");
  out.Line("one");
  out.Line();
  out.Write("raw");
  // Until it is closed the old bulletin is there as it was.
  EXPECT_EQ(dir.Read("WHOYEST.BBS"), "yesterday's bulletin, longer than today's\r\n");
  out.Close();
  EXPECT_EQ(dir.Read("WHOYEST.BBS"), "one\r\n\r\nraw");
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"WHOYEST.BBS"}));

  // A new bulletin appears only when it is complete.
  {
    BulletinWriter fresh(env, dir / "NEW.BBS");
    fresh.Line("x");
    EXPECT_FALSE(dir.Exists("NEW.BBS"));
    fresh.Close();
  }
  EXPECT_EQ(dir.Read("NEW.BBS"), "x\r\n");
}

// A failure at each step of writing: yesterday's bulletin byte for byte,
// nothing else in the directory.
TEST(BulletinWriterTest, AFailureAtAnyStepKeepsYesterdaysBulletin) {
  struct Case {
    const char* step;
    FileOp op;
    int nth;
  };
  const Case cases[] = {
      {"create", FileOp::kCreate, 1},     {"first write", FileOp::kWrite, 1},
      {"later write", FileOp::kWrite, 3}, {"close", FileOp::kClose, 1},
      {"rename", FileOp::kRename, 1},
  };
  const std::string yesterday = "yesterday\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    TempDir dir;
    dir.Write("TOP15.BBS", yesterday);
    TestEnv env;
    env.InjectFault(c.op, c.nth, 101, "TOP15.BBS");
    const int code = ErrorCodeOf([&] {
      BulletinWriter out(env, dir / "TOP15.BBS");
      // Three buffers' worth, so that the writer writes more than once.
      const std::string line(1000, 'x');
      for (int i = 0; i < 200; ++i) out.Line(line);
      out.Close();
    });
    EXPECT_EQ(code, 101);
    EXPECT_FALSE(env.FaultsPending());
    EXPECT_EQ(dir.Read("TOP15.BBS"), yesterday);
    EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"TOP15.BBS"}));
  }
}

TEST(BulletinWriterTest, AFullDiskKeepsYesterdaysBulletin) {
  TempDir dir;
  const std::string yesterday(5000, 'y');
  dir.Write("FILES.LST", yesterday);
  HostEnv env;
  {
    testing::FileSizeLimit full(100 * 1024);
    BulletinWriter out(env, dir / "FILES.LST");
    try {
      for (int i = 0; i < 3000; ++i) out.Line(std::string(78, 'f'));
      out.Close();
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), 101);
      EXPECT_EQ(e.path(), dir / "FILES.LST");
    }
  }
  EXPECT_EQ(dir.Read("FILES.LST"), yesterday);
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"FILES.LST"}));
}

// An error elsewhere while the bulletin is written (say a missing area-name
// file for the listing) stops the writer before Close.
TEST(BulletinWriterTest, AWriterThatGoesUnclosedLeavesNoTrace) {
  TempDir dir;
  dir.Write("TOPUPDN.BBS", "yesterday");
  HostEnv env;
  {
    BulletinWriter out(env, dir / "TOPUPDN.BBS");
    out.Line("half a bulletin");
  }
  {
    BulletinWriter out(env, dir / "NEVER.BBS");
    out.Line("half a bulletin");
  }
  EXPECT_EQ(dir.Read("TOPUPDN.BBS"), "yesterday");
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"TOPUPDN.BBS"}));
}

TEST(BulletinWriterTest, ALinkedBulletinIsWrittenAtItsTarget) {
  TempDir dir;
  dir.MakeDir("www");
  dir.MakeDir("bulletins");
  dir.Write("www/whoyest.txt", "yesterday");
  ASSERT_EQ(symlink("../www/whoyest.txt", (dir / "bulletins/WHOYEST.BBS").c_str()), 0);
  // A link to a link, with an absolute target.
  ASSERT_EQ(symlink((dir / "bulletins/WHOYEST.BBS").c_str(), (dir / "ALSO.BBS").c_str()), 0);
  // A link whose target is not there yet.
  ASSERT_EQ(symlink("www/new.txt", (dir / "NEW.BBS").c_str()), 0);
  HostEnv env;
  WriteBulletin(env, dir / "bulletins/WHOYEST.BBS", [](LineSink& out) { out.Line("today"); });
  EXPECT_EQ(dir.Read("www/whoyest.txt"), "today\r\n");
  WriteBulletin(env, dir / "ALSO.BBS", [](LineSink& out) { out.Line("again"); });
  EXPECT_EQ(dir.Read("www/whoyest.txt"), "again\r\n");
  WriteBulletin(env, dir / "NEW.BBS", [](LineSink& out) { out.Line("new"); });
  EXPECT_EQ(dir.Read("www/new.txt"), "new\r\n");

  for (const char* link : {"bulletins/WHOYEST.BBS", "ALSO.BBS", "NEW.BBS"}) {
    SCOPED_TRACE(link);
    struct stat st;
    ASSERT_EQ(lstat((dir / link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
  EXPECT_EQ(Entries(dir / "www"), (std::set<std::string>{"new.txt", "whoyest.txt"}));
  EXPECT_EQ(Entries(dir / "bulletins"), (std::set<std::string>{"WHOYEST.BBS"}));
}

// The configuration may spell a bulletin in another letter case than the
// file on disk: that file is the one replaced, under its own name.
TEST(BulletinWriterTest, ABulletinSpelledInAnotherCaseReplacesTheFileOnDisk) {
  TempDir dir;
  dir.Write("Who.Bbs", "old contents");
  HostEnv env;
  WriteBulletin(env, dir / "WHO.BBS", [](LineSink& out) { out.Line("new"); });
  EXPECT_EQ(dir.Read("Who.Bbs"), "new\r\n");
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"Who.Bbs"}));
}

TEST(BulletinWriterTest, RefusalsAreTheOnesOfCreatingTheFile) {
  TempDir dir;
  dir.MakeDir("folder.bbs");
  dir.Write("makewild.dat", "a file, not a directory");
  HostEnv env;
  struct Case {
    const char* name;
    int code;
  };
  for (const Case& c : {Case{"missing/WHOYEST.BBS", 3}, Case{"makewild.dat/WHOYEST.BBS", 3},
                        Case{"folder.bbs", 5}}) {
    SCOPED_TRACE(c.name);
    try {
      BulletinWriter out(env, dir / c.name);
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(e.path(), dir / c.name);
    }
  }
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"folder.bbs", "makewild.dat"}));

  // A read-only bulletin, and a bulletin directory nothing may be added to.
  dir.Write("RO.BBS", "read-only");
  chmod((dir / "RO.BBS").c_str(), 0444);
  dir.MakeDir("locked");
  dir.Write("locked/TOP.BBS", "yesterday");
  chmod((dir / "locked").c_str(), 0555);
  testing::PermissionsHold hold;  // also when the tests run as root
  for (const char* name : {"RO.BBS", "locked/TOP.BBS", "locked/NEW.BBS"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorCodeOf([&] { BulletinWriter out(env, dir / name); }), 5);
  }
  EXPECT_EQ(dir.Read("RO.BBS"), "read-only");
  EXPECT_EQ(dir.Read("locked/TOP.BBS"), "yesterday");
}

TEST(BulletinWriterTest, KeepsThePermissionsOfTheBulletinItReplaces) {
  TempDir dir;
  dir.Write("TOP15.BBS", "yesterday");
  chmod((dir / "TOP15.BBS").c_str(), 0640);
  HostEnv env;
  WriteBulletin(env, dir / "TOP15.BBS", [](LineSink& out) { out.Line("today"); });
  struct stat st;
  ASSERT_EQ(stat((dir / "TOP15.BBS").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(BulletinWriterTest, ADeviceIsWrittenAsItIs) {
  HostEnv env;
  EXPECT_NO_THROW(WriteBulletin(env, "/dev/null", [](LineSink& out) { out.Line("into nothing"); }));
  struct stat st;
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// The lines go through the buffer: a bulletin of 1.6 MB in 20,000 lines is
// a few dozen writes, not one per line.
TEST(BulletinWriterTest, LinesAreWrittenThroughTheBuffer) {
  TempDir dir;
  TestEnv env;
  BulletinWriter out(env, dir / "FILES.LST");
  const std::string line(78, 'f');
  for (int i = 0; i < 20000; ++i) out.Line(line);
  out.Close();
  const int64_t bytes = 20000 * 80;
  EXPECT_EQ(int64_t(dir.Read("FILES.LST").size()), bytes);
  EXPECT_LE(env.Operations(FileOp::kWrite), bytes / int64_t(BulletinWriter::kBufferSize) + 1);
  EXPECT_GE(env.Operations(FileOp::kWrite), 2);
}

}  // namespace
}  // namespace vornix
