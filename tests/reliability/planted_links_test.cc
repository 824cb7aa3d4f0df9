// Whole runs of the programs that replace files, as root (as a cron job
// runs them) in directories where another user planted links: nothing is
// written through a link that user made, nor onto a file the output is made
// from; each run stops with the run-time error naming the file it would
// have written, and the link's target is as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "tests/support/planted_link.h"
#include "tests/support/sample_bbs.h"

namespace vornix {
namespace {

using testing::LimitedResult;
using testing::SampleBbs;

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsEmptyDirectory(const std::string& path) {
  return std::filesystem::is_empty(path);
}

// The first line of the run-time error, and the reason's line after it.
void ExpectRefused(const LimitedResult& r, const std::string& hostPath, const std::string& why) {
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, dos_error::kAccessDenied) << r.out << r.err;
  EXPECT_EQ(r.err.rfind("Runtime error 5: file access denied: " + hostPath + "\n", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(why), std::string::npos) << r.err;
}

// The bulletin directory is sticky and world-writable; another user plants
// WHOYEST.BBS as a link to a file of root's. The run as root is refused
// before it starts, with the setting and the link named.
TEST(PlantedLinks, ABulletinLinkOfAnotherUserStopsARootRun) {
  VORNIX_SKIP_UNLESS_ROOT();
  SampleBbs bbs;
  bbs.dir.Write("root-only", "root's own file");
  chmod((bbs.dir / "bulletins").c_str(), 01777);
  const std::string bulletin = bbs.dir / "bulletins/WHOYEST.BBS";
  bbs.dir.Remove("bulletins/WHOYEST.BBS");
  testing::PlantLink(bbs.dir / "root-only", bulletin, testing::OtherUser());

  const LimitedResult r = bbs.RunVornix();
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 78);
  EXPECT_EQ(r.err, "Path\\Name Who Yest: " + bulletin + ": " + bulletin +
                       " is a symbolic link of another user (uid " +
                       std::to_string(testing::OtherUser()) + "), never followed\n");
  EXPECT_EQ(bbs.dir.Read("root-only"), "root's own file");
  EXPECT_TRUE(IsLink(bulletin));
}

// vornixupd makes its new file under a fixed name in the current directory:
// a link another user planted there is never followed.
TEST(PlantedLinks, TheUpgradesNewFileNeverGoesThroughAnotherUsersLink) {
  VORNIX_SKIP_UNLESS_ROOT();
  testing::TempDir dir;
  std::string old(2108 + 1200, '\0');  // a 4.0 file: a shorter main record
  old[0] = char(450 & 0xFF);
  old[1] = char(450 >> 8);
  dir.Write("VORNIXNT.CFG", old);
  dir.Write("root-only", "root's own file");
  chmod(dir.path().c_str(), 01777);
  testing::PlantLink("root-only", dir / "vornixnt.tmp", testing::OtherUser());
  const LimitedResult r = testing::RunLimited("vornixupd", {}, dir.path());
  ExpectRefused(r, "vornixnt.tmp", "is a symbolic link of another user");
  EXPECT_EQ(dir.Read("root-only"), "root's own file");
  EXPECT_EQ(dir.Read("VORNIXNT.CFG"), old);
}

// vornixview as root on a site directory in a shared web root.
TEST(PlantedLinks, SitePagesAndHtmlNeverFollowAnotherUsersLink) {
  VORNIX_SKIP_UNLESS_ROOT();
  struct Case {
    const char* what;
    const char* link;    // planted by the other user, in the sticky "www"
    const char* target;  // its text
    std::vector<std::string> args;
    const char* refused;  // the file named in the error
  };
  const Case cases[] = {
      {"a page linked to root's file",
       "www/site/index.html",
       "../../root-only",
       {"--site", "www/site"},
       "www/site/index.html"},
      {"a page linked to a name not there yet",
       "www/site/index.html",
       "../../made.html",
       {"--site", "www/site"},
       "www/site/index.html"},
      {"OUTDIR itself a link",
       "www/site",
       "../elsewhere",
       {"--site", "www/site"},
       "www/site/index.html"},
      {"OUTDIR a link that leads nowhere yet",
       "www/site",
       "../nowhere",
       {"--site", "www/site"},
       "www/site/index.html"},
      {"--html through a link",
       "www/today.html",
       "../root-only",
       {"--html", "www/today.html", "bulletins/TOP15.BBS"},
       "www/today.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleBbs bbs;
    ASSERT_EQ(bbs.RunVornix().exitCode, 0);  // the bulletins the pages show
    bbs.dir.Write("root-only", "root's own file");
    bbs.dir.MakeDir("elsewhere");
    bbs.dir.MakeDir("www");
    chmod((bbs.dir / "www").c_str(), 01777);
    if (std::string(c.link).starts_with("www/site/")) {
      bbs.dir.MakeDir("www/site");
      ASSERT_EQ(chown((bbs.dir / "www/site").c_str(), testing::OtherUser(), gid_t(-1)), 0);
    }
    testing::PlantLink(c.target, bbs.dir / c.link, testing::OtherUser());

    const LimitedResult r = testing::RunLimited("vornixview", c.args, bbs.dir.path());
    ExpectRefused(r, c.refused, "is a symbolic link of another user");
    EXPECT_EQ(bbs.dir.Read("root-only"), "root's own file");
    EXPECT_FALSE(bbs.dir.Exists("made.html"));
    EXPECT_FALSE(bbs.dir.Exists("nowhere"));
    EXPECT_TRUE(IsEmptyDirectory(bbs.dir / "elsewhere"));
    EXPECT_TRUE(IsLink(bbs.dir / c.link));
    // Refused before any page was written.
    if (std::string(c.link).starts_with("www/site/")) {
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bbs.dir / "www/site"),
                              std::filesystem::directory_iterator()),
                1);
    }
  }
}

// A link of this user's (root's) own is followed as ever.
TEST(PlantedLinks, ALinkOfTheRunsOwnUserIsFollowed) {
  SampleBbs bbs;
  ASSERT_EQ(bbs.RunVornix().exitCode, 0);
  bbs.dir.MakeDir("elsewhere");
  ASSERT_EQ(symlink("elsewhere", (bbs.dir / "site").c_str()), 0);
  const LimitedResult r = testing::RunLimited("vornixview", {"--site", "site"}, bbs.dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(bbs.dir.Exists("elsewhere/index.html"));
  EXPECT_TRUE(IsLink(bbs.dir / "site"));
}

// A page, a bulletin or the JSON report whose name leads to a file it is
// made from: the run stops, and that file is as it was.
TEST(PlantedLinks, NoOutputReplacesAFileItIsMadeFrom) {
  struct Case {
    const char* what;
    const char* link;
    const char* target;
    std::vector<std::string> args;  // of vornixview when it starts with "--site", else of vornix
    const char* input;              // the file the link leads to
    const char* setting;            // vornix: what its refusal names
  };
  const Case cases[] = {
      {"the site's index onto the configuration",
       "site/index.html",
       "../VORNIXNT.CFG",
       {"--site", "site"},
       "VORNIXNT.CFG",
       ""},
      {"a site page onto its bulletin",
       "site/topfiles.html",
       "../bulletins/TOP15.BBS",
       {"--site", "site"},
       "bulletins/TOP15.BBS",
       ""},
      {"the site's index onto makewild.dat",
       "site/index.html",
       "../makewild.dat",
       {"--site", "site"},
       "makewild.dat",
       ""},
      {"the JSON report onto the configuration",
       "today.json",
       "VORNIXNT.CFG",
       {"--json", "today.json"},
       "VORNIXNT.CFG",
       "--json"},
      {"a bulletin onto the user database",
       "bulletins/TOPUPDN.BBS",
       "../allusers.dat",
       {},
       "allusers.dat",
       "Path\\Name Top ul/dl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleBbs bbs;
    ASSERT_EQ(bbs.RunVornix().exitCode, 0);
    bbs.dir.MakeDir("site");
    const std::string before = bbs.dir.Read(c.input);
    bbs.dir.Remove(c.link);
    ASSERT_EQ(symlink(c.target, (bbs.dir / c.link).c_str()), 0);
    const bool site = !c.args.empty() && c.args[0] == "--site";
    const LimitedResult r =
        testing::RunLimited(site ? "vornixview" : "vornix", c.args, bbs.dir.path());
    // vornix names a bulletin as the configuration does (here in full);
    // the other names are as typed.
    const std::string shown =
        site || std::string(c.link) == "today.json" ? c.link : bbs.dir / c.link;
    if (site) {
      ExpectRefused(r, shown, kMadeFromReason);
    } else {
      // vornix finds it before the run starts.
      EXPECT_EQ(r.exitCode, 78);
      EXPECT_EQ(r.err, std::string(c.setting) + ": " + shown + ": " + kMadeFromReason + "\n");
    }
    EXPECT_EQ(bbs.dir.Read(c.input) == before, true) << c.input << " was changed";
    EXPECT_TRUE(IsLink(bbs.dir / c.link));
  }
}

}  // namespace
}  // namespace vornix
