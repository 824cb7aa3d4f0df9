// The existence tests of the directory check, with their DOS meaning.
#include "editor/directory_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

// The host's files.
HostEnv host;

using testing::TempDir;

TEST(DirectoryCheckTest, DirectoryExists) {
  TempDir dir;
  dir.MakeDir("BBS");
  dir.MakeDir("Empty");
  dir.Write("BBS/makewild.dat", "x");
  const std::string d = dir.path();
  struct Case {
    std::string path;
    bool exists;
  };
  for (const Case& c : {
           Case{d + "/BBS/", true}, Case{d + "\\bbs\\", true},  // either separator, any letter case
           Case{d + "/Empty/", true},  // an existing directory always passes
           Case{d + "/Missing/", false},
           Case{d + "/BBS", true},  // a name prefix in the parent: BBS*.*
           Case{d + "/bb", true}, Case{d + "/BBX", false}, Case{d + "/BBS/make", true},
           Case{d + "/BBS/makewild.dat", true}, Case{d + "/Missing/x", false},
           Case{"\\", true},  // the root holds entries
       }) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryExists(host, c.path), c.exists);
  }
}

TEST(DirectoryCheckTest, PathNameExistsTestsOnlyTheDirectoryPart) {
  TempDir dir;
  dir.MakeDir("REPORTS");
  const std::string d = dir.path();
  EXPECT_TRUE(PathNameExists(host, d + "/REPORTS/FILES.BBS"));
  EXPECT_TRUE(PathNameExists(host, d + "\\reports\\files.bbs"));
  EXPECT_FALSE(PathNameExists(host, d + "/NOTHERE/FILES.BBS"));
  EXPECT_EQ(DirectoryPart("C:\\BBS\\FILES.BBS"), "C:\\BBS\\");
  EXPECT_EQ(DirectoryPart("C:FILES.BBS"), "C:");
  EXPECT_EQ(DirectoryPart("FILES.BBS"), "");
}

TEST(DirectoryCheckTest, PassesCheckAsksForANameInEveryPathAndNameField) {
  TempDir dir;
  const CheckedPath& fileList = kCheckedPaths[0];
  const CheckedPath& bbsDir = kCheckedPaths[8];
  struct Case {
    const CheckedPath& checked;
    std::string path;
    bool passes;
  };
  for (const Case& c : {
           Case{fileList, "", false},  // no name at all
           Case{fileList, dir.path() + "/FILES.BBS", true},
           Case{fileList, dir.path() + "/gone/FILES.BBS", false},
           Case{bbsDir, dir.path() + "/", true},
           Case{bbsDir, dir.path() + "/gone/", false},
       }) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PassesCheck(host, c.checked, c.path), c.passes);
  }
}

TEST(DirectoryCheckTest, RelativePathsStartInTheCurrentDirectory) {
  TempDir dir;
  dir.MakeDir("REPORTS");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_TRUE(PathNameExists(host, "REPORTS\\FILES.BBS"));
  EXPECT_TRUE(PathNameExists(host, "FILES.BBS"));  // a bare name: the current directory
  EXPECT_FALSE(PathNameExists(host, "OTHER\\FILES.BBS"));
  EXPECT_TRUE(DirectoryExists(host, ""));
  ASSERT_EQ(chdir(old), 0);
}

TEST(DirectoryCheckTest, CaptionsOfTheCheckInFileOrder) {
  ASSERT_EQ(kCheckedPaths.size(), 9u);
  EXPECT_STREQ(kCheckedPaths[2].caption, "Path\\Name Top calls");
  EXPECT_TRUE(kCheckedPaths[3].isDirectory);
  EXPECT_STREQ(kCheckedPaths[3].caption, "Path for VRNIX???.BBS");
  EXPECT_STREQ(kCheckedPaths[7].caption, "Path\\Name Birthday Bull");
  EXPECT_TRUE(kCheckedPaths[8].isDirectory);
  // The nine paths in file order: FileListPath at 1545, then every 68 bytes.
  ConfigRecord main;
  // Each field gets its own digit through the table's member pointer, so a caption tied to the
  // wrong field shows up as a wrong digit at its offset.
  for (size_t i = 0; i < kCheckedPaths.size(); ++i)
    (main.*kCheckedPaths[i].field).Set(std::string(1, char('1' + i)));
  const auto bytes = main.Encode();
  for (size_t i = 0; i < kCheckedPaths.size(); ++i) {
    SCOPED_TRACE(kCheckedPaths[i].caption);
    // A stored path is a length byte and 67 characters, 68 bytes in all. Entry 8, for example, has
    // its length at 1545 + 544 = 2089 and its '9' at 2090.
    EXPECT_EQ(bytes[1545 + 68 * i], 1);
    EXPECT_EQ(bytes[1545 + 68 * i + 1], '1' + i);
  }
}

}  // namespace
}  // namespace vornix
