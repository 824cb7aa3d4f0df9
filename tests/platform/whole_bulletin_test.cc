// Writing a whole file (a web page, a JSON report) through the bulletin
// writer: a reader sees the old file or the new one, a failure at any step
// keeps the old file and leaves no temporary behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bulletin_writer.h"
#include "platform/io_error.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using testing::TempDir;

// Checks WriteWholeBulletin on real files, through their content, the directory listing and a
// descriptor opened beforehand. The fixture gives each test its own TestEnv, which carries the
// injected faults; the cases inside one test share it, so a fault that never fired would be left
// for the next case. Comparing the full listing from Entries exposes a leftover temporary as well
// as a second file in another letter case.
class WriteWholeBulletinTest : public ::testing::Test {
 protected:
  testing::TestEnv env;
};

std::vector<std::string> Entries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(e.path().filename().string());
  }
  // Directory iteration has no defined order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(WriteWholeBulletinTest, ReplacesInOneStep) {
  TempDir dir;
  dir.Write("page.html", "old page");
  // A reader that opened the old page before keeps reading all of it.
  int reader = ::open((dir / "page.html").c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  // The open descriptor stays with the old file even after another takes its name. Had the page
  // been rewritten in place, the read below would return new text.
  WriteWholeBulletin(env, dir / "page.html", "the new page");
  char buffer[64] = {};
  ssize_t n = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  // A failed read returns -1, which as a size would be enormous; clamped to 0 it gives an empty
  // string, and the comparison fails normally.
  EXPECT_EQ(std::string(buffer, size_t(std::max<ssize_t>(n, 0))), "old page");
  EXPECT_EQ(dir.Read("page.html"), "the new page");
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"page.html"});
}

TEST_F(WriteWholeBulletinTest, ANewFileIsReadableAsTheUmaskAllows) {
  TempDir dir;
  // The umask belongs to the whole process, so it is put back before the first assertion that
  // could leave the test. With 022, a file asked for with 0666 ends up as 0644.
  mode_t old = ::umask(022);
  WriteWholeBulletin(env, dir / "index.html", "x");
  ::umask(old);
  struct stat st;
  ASSERT_EQ(::stat((dir / "index.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // a web server may read it
  EXPECT_EQ(dir.Read("index.html"), "x");
}

TEST_F(WriteWholeBulletinTest, FindsTheFileInAnyLetterCase) {
  TempDir dir;
  dir.Write("INDEX.HTML", "old");
  WriteWholeBulletin(env, dir / "index.html", "new");
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"INDEX.HTML"});
  EXPECT_EQ(dir.Read("INDEX.HTML"), "new");
}

TEST_F(WriteWholeBulletinTest, RefusalsLeaveEverythingAsItWas) {
  TempDir dir;
  dir.MakeDir("page.html");
  // Content inside the directory shows that it was neither emptied nor replaced.
  dir.Write("page.html/inside", "kept");
  struct Case {
    std::string what;
    std::string name;
    int code;
  } cases[] = {
      {"a missing directory", dir / "missing/page.html", dos_error::kPathNotFound},
      {"a directory in the way", dir / "page.html", dos_error::kAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      WriteWholeBulletin(env, c.name, "new");
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"page.html"});
    EXPECT_EQ(dir.Read("page.html/inside"), "kept");
  }
}

TEST_F(WriteWholeBulletinTest, AFaultAtAnyStepKeepsTheOldFile) {
  struct Case {
    FileOp op;
    int code;
  } cases[] = {
      {FileOp::kCreate, dos_error::kAccessDenied},
      {FileOp::kWrite, dos_error::kDiskWrite},
      {FileOp::kClose, dos_error::kDiskWrite},
      {FileOp::kRename, dos_error::kAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.op));
    TempDir dir;
    dir.Write("page.html", "old page");
    // Hits the first matching operation on a path containing this name. FaultsPending below then
    // confirms that the fault was used, so the error did not come from elsewhere.
    env.InjectFault(c.op, 1, c.code, "page.html");
    try {
      WriteWholeBulletin(env, dir / "page.html", std::string(100000, 'n'));
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
    EXPECT_FALSE(env.FaultsPending());
    EXPECT_EQ(dir.Read("page.html"), "old page");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"page.html"});  // no temporary left
  }
}

}  // namespace
}  // namespace vornix
