// Bulletins are written whole: a run that stops while it writes one (a full
// disk, here at each bulletin in turn) leaves that bulletin as it was the day
// before, byte for byte, and no temporary file anywhere; a bulletin that is a
// symbolic link is written at the link's target and the link stays.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "generator/run_generator.h"
#include "platform/io_error.h"
#include "tests/support/sample_bbs.h"
#include "tests/support/screen_observer.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using testing::SampleBbs;
using testing::Snapshot;

// Files whose names end in ".new", where a temporary bulletin would be.
std::vector<std::string> Temporaries(const SampleBbs& bbs) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(bbs.dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".new") == 0) found.push_back(name);
  }
  return found;
}

TEST(BulletinFaults, AFullDiskInAnyBulletinKeepsYesterdaysBulletin) {
  // In the order the run writes them.
  const char* bulletins[] = {"TOPUPDN.BBS",  "TOPCALLS.BBS", "BIRTHDAY.BBS", "VRNIX001.BBS",
                             "VRNIX002.BBS", "VRNIX000.BBS", "WHOYEST.BBS",  "BARCHART.BBS",
                             "FILES.LST",    "TOP15.BBS"};
  for (const char* bulletin : bulletins) {
    SCOPED_TRACE(bulletin);
    SampleBbs bbs;
    bbs.PlantPreviousBulletins();
    const Snapshot before = bbs.Take();
    ASSERT_TRUE(before.count(std::string("bulletins/") + bulletin));

    testing::TestEnv env;
    env.SetNow(HostEnv().Now());  // the sample's calls run up to the host's clock
    env.InjectFault(FileOp::kWrite, 1, dos_error::kDiskWrite, bulletin);
    Screen screen;
    testing::RecordingConsole console;
    try {
      RunGenerator({bbs.ConfigPath()}, "vornix", env, screen, console);
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), 101);
      EXPECT_EQ(e.path(), bbs.Root() + "bulletins/" + bulletin);
    }
    const Snapshot after = bbs.Take();
    EXPECT_EQ(after.at(std::string("bulletins/") + bulletin), testing::kPrevious);
    EXPECT_EQ(Temporaries(bbs), std::vector<std::string>{});
    // The bulletins before it were written.
    for (const char* earlier : bulletins) {
      if (earlier == bulletin) break;
      EXPECT_NE(after.at(std::string("bulletins/") + earlier), testing::kPrevious) << earlier;
    }
  }
}

// The real thing: vornix under a file size limit, as on a full disk. The
// limit leaves room for the configuration's records and the smaller
// bulletins; the who-called bulletin is the first one larger than that.
TEST(BulletinFaults, VornixOnAFullDiskKeepsYesterdaysBulletins) {
  SampleBbs bbs;
  bbs.PlantPreviousBulletins();
  ConfigRecord config = bbs.Config();
  config.DaysToTrim = 0;  // the trimmed logs would meet the limit first
  bbs.SetConfig(config);
  const Snapshot before = bbs.Take();
  ASSERT_LT(before.at("VORNIXNT.CFG").size(), 4200u);
  testing::LimitedResult r = bbs.RunVornix({60, 4200});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 101);
  EXPECT_EQ(r.err, testing::ErrorLine(101, bbs.Root() + "bulletins/WHOYEST.BBS", "file too large"));
  const Snapshot after = bbs.Take();
  for (const char* name : {"WHOYEST.BBS", "FILES.LST", "TOP15.BBS"}) {
    EXPECT_EQ(after.at(std::string("bulletins/") + name), testing::kPrevious) << name;
  }
  for (const char* name : {"TOPUPDN.BBS", "VRNIX001.BBS", "VRNIX000.BBS"}) {
    EXPECT_NE(after.at(std::string("bulletins/") + name), testing::kPrevious) << name;
  }
  EXPECT_EQ(Temporaries(bbs), std::vector<std::string>{});
}

TEST(BulletinFaults, ALinkedBulletinIsWrittenAtItsTarget) {
  SampleBbs bbs;
  bbs.dir.MakeDir("www");
  bbs.dir.Write("www/whoyest.txt", "yesterday");
  ASSERT_EQ(symlink("../www/whoyest.txt", (bbs.dir / "bulletins/WHOYEST.BBS").c_str()), 0);
  testing::LimitedResult r = bbs.RunVornix();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  struct stat st;
  ASSERT_EQ(lstat((bbs.dir / "bulletins/WHOYEST.BBS").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  const std::string today = bbs.dir.Read("www/whoyest.txt");
  EXPECT_EQ(today.substr(0, 7), "@CLS@\r\n");
  EXPECT_NE(today.find("Who Called Yesterday"), std::string::npos);
  EXPECT_EQ(Temporaries(bbs), std::vector<std::string>{});
}

}  // namespace
}  // namespace vornix
