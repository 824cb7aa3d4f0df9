// Whole runs of vornix where a replacing write would be refused (a link of
// another user on the way, a name that leads to a file the run reads) or a
// place cannot be written: the run stops with exit code 78 and one line
// naming the setting and the host path before it changes anything (no call
// counted, no log trimmed, yesterday's bulletins kept), and vornix --check
// lists the same line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/config_record.h"
#include "common/text.h"
#include "platform/io_error.h"
#include "tests/support/fake_clock.h"
#include "tests/support/planted_link.h"
#include "tests/support/sample_bbs.h"
#include "tests/support/unprivileged.h"

namespace vornix {
namespace {

using testing::LimitedResult;
using testing::SampleBbs;
using testing::Snapshot;

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The runs' clock: fixed, so that the history's document of the day has a
// known name; tomorrow at noon, after every call of the sample.
const DateTime& Clock() {
  static const DateTime clock = [] {
    const std::time_t later = std::time(nullptr) + 24 * 60 * 60;
    std::tm local{};
    localtime_r(&later, &local);
    return DateTime{uint16_t(local.tm_year + 1900),
                    uint8_t(local.tm_mon + 1),
                    uint8_t(local.tm_mday),
                    12,
                    0,
                    0};
  }();
  return clock;
}

std::string ClockDate() {
  const DateTime& c = Clock();
  return std::to_string(c.Year) + "-" + PadLeft(c.Month, 2, '0') + "-" + PadLeft(c.Day, 2, '0');
}

std::string OtherUsersLink(const std::string& link) {
  return link + " is a symbolic link of another user (uid " + std::to_string(testing::OtherUser()) +
         "), never followed";
}

struct Case {
  const char* what;
  bool asRoot;  // plants a link of another user: only root can
  // Changes the sample BBS; returns the links it planted (relative to it).
  std::function<std::vector<std::string>(const SampleBbs&)> set;
  std::vector<std::string> args;
  std::function<std::string(const SampleBbs&)> problem;
  const char* readOnly = nullptr;  // a directory of the BBS made read-only for the runs
};

// The run is refused with the problem alone and nothing changed; the check
// lists the same line.
void ExpectRefusedBeforeTheRun(const Case& c) {
  SCOPED_TRACE(c.what);
  SampleBbs bbs;
  bbs.PlantPreviousBulletins();
  bbs.dir.Write("root-only", "root's own file");
  const std::vector<std::string> links = c.set(bbs);
  const Snapshot before = bbs.Take();
  const std::string problem = c.problem(bbs);
  if (c.readOnly) chmod((bbs.dir / c.readOnly).c_str(), 0555);

  const std::vector<std::string> clock = testing::FakeClockEnv(Clock());
  const LimitedResult r = testing::RunLimited("vornix", c.args, bbs.dir.path(), {}, clock);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 78);
  EXPECT_EQ(r.err, problem + "\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(bbs.Take(), before);
  for (const std::string& link : links) EXPECT_TRUE(IsLink(bbs.dir / link)) << link;

  std::vector<std::string> check = {"--check", "--quiet"};
  check.insert(check.end(), c.args.begin(), c.args.end());
  const LimitedResult checked = testing::RunLimited("vornix", check, bbs.dir.path(), {}, clock);
  EXPECT_EQ(checked.exitCode, 78);
  EXPECT_EQ(checked.out, problem + "\n");
  if (c.readOnly) chmod((bbs.dir / c.readOnly).c_str(), 0755);
  EXPECT_EQ(bbs.Take(), before);
}

// Bulletin links to the files the run is made from are refused by the
// platform's own rule (a link of this user is followed, onto an input never);
// links of another user, as root.
TEST(RefusedBeforeTheRun, WritesTheReplacementWouldRefuse) {
  auto relink = [](const SampleBbs& bbs, const std::string& name, const std::string& target) {
    bbs.dir.Remove(name);
    EXPECT_EQ(symlink(target.c_str(), (bbs.dir / name).c_str()), 0);
    return std::vector<std::string>{name};
  };
  const Case cases[] = {
      {"a bulletin linked to the configuration",
       false,
       [&](const SampleBbs& bbs) {
         return relink(bbs, "bulletins/TOPUPDN.BBS", "../VORNIXNT.CFG");
       },
       {},
       [](const SampleBbs& bbs) {
         return "Path\\Name Top ul/dl: " + (bbs.dir / "bulletins/TOPUPDN.BBS") + ": " +
                kMadeFromReason;
       }},
      {"a node bulletin linked to that node's log",
       false,
       [&](const SampleBbs& bbs) {
         return relink(bbs, "bulletins/VRNIX001.BBS", "../Activity.001");
       },
       {},
       [](const SampleBbs& bbs) {
         return "Path for Activity.xxx: " + (bbs.dir / "bulletins/VRNIX001.BBS") + ": " +
                kMadeFromReason;
       }},
      {"who called yesterday linked to makewild.dat",
       false,
       [&](const SampleBbs& bbs) {
         return relink(bbs, "bulletins/WHOYEST.BBS", "../makewild.dat");
       },
       {},
       [](const SampleBbs& bbs) {
         return "Path\\Name Who Yest: " + (bbs.dir / "bulletins/WHOYEST.BBS") + ": " +
                kMadeFromReason;
       }},
      {"the JSON document linked to a selected node's log",
       false,
       [&](const SampleBbs& bbs) {
         EXPECT_EQ(symlink("Activity.002", (bbs.dir / "today.json").c_str()), 0);
         return std::vector<std::string>{"today.json"};
       },
       {"--json", "today.json"},
       [](const SampleBbs&) { return std::string("--json: today.json: ") + kMadeFromReason; }},
      {"the new-files bulletin linked to the configuration",
       false,
       [&](const SampleBbs& bbs) {
         bbs.dir.MakeDir("history");
         EXPECT_EQ(symlink("VORNIXNT.CFG", (bbs.dir / "NEWFILES.BBS").c_str()), 0);
         return std::vector<std::string>{"NEWFILES.BBS"};
       },
       {"--history", "history", "--new-files", "NEWFILES.BBS"},
       [](const SampleBbs&) {
         return std::string("--new-files: NEWFILES.BBS: ") + kMadeFromReason;
       }},
      {"the history's document of the day linked to makewild.dat",
       false,
       [&](const SampleBbs& bbs) {
         bbs.dir.MakeDir("history");
         const std::string day = "history/" + ClockDate() + ".json";
         EXPECT_EQ(symlink("../makewild.dat", (bbs.dir / day).c_str()), 0);
         return std::vector<std::string>{day};
       },
       {"--history", "history"},
       [](const SampleBbs&) {
         return "--history: history/" + ClockDate() + ".json: " + kMadeFromReason;
       }},
      {"a directory above a bulletin, a link of another user",
       true,
       [](const SampleBbs& bbs) {
         ConfigRecord config = bbs.Config();
         config.TopFilesPath.Set(bbs.Root() + "pub/TOP15.BBS");
         bbs.SetConfig(config);
         testing::PlantLink("bulletins", bbs.dir / "pub", testing::OtherUser());
         return std::vector<std::string>{"pub"};
       },
       {},
       [](const SampleBbs& bbs) {
         return "Path\\Name Top 15 Files: " + (bbs.dir / "pub/TOP15.BBS") + ": " +
                OtherUsersLink(bbs.dir / "pub");
       }},
      {"the JSON document, a link of another user to root's file",
       true,
       [](const SampleBbs& bbs) {
         testing::PlantLink("root-only", bbs.dir / "today.json", testing::OtherUser());
         return std::vector<std::string>{"today.json"};
       },
       {"--json", "today.json"},
       [](const SampleBbs&) { return "--json: today.json: " + OtherUsersLink("today.json"); }},
  };
  for (const Case& c : cases) {
    if (c.asRoot && geteuid() != 0) continue;  // only root can plant as another user
    ExpectRefusedBeforeTheRun(c);
  }
}

// Root may write anywhere, so only another user sees these.
TEST(RefusedBeforeTheRunUnprivileged, PlacesThisUserMayNotWrite) {
  VORNIX_SKIP_AS_ROOT();
  const Case cases[] = {
      {"a bulletin this user may not write",
       false,
       [](const SampleBbs& bbs) {
         chmod((bbs.dir / "bulletins/TOP15.BBS").c_str(), 0444);
         return std::vector<std::string>{};
       },
       {},
       [](const SampleBbs& bbs) {
         return "Path\\Name Top 15 Files: " + (bbs.dir / "bulletins/TOP15.BBS") +
                ": permission denied";
       }},
      {"a bulletin linked into a directory this user may not write",
       false,
       [](const SampleBbs& bbs) {
         bbs.dir.MakeDir("www");
         std::filesystem::rename(bbs.dir / "bulletins/WHOYEST.BBS", bbs.dir / "www/WHOYEST.BBS");
         EXPECT_EQ(symlink("../www/WHOYEST.BBS", (bbs.dir / "bulletins/WHOYEST.BBS").c_str()), 0);
         return std::vector<std::string>{"bulletins/WHOYEST.BBS"};
       },
       {},
       [](const SampleBbs& bbs) {
         return "Path\\Name Who Yest: " + (bbs.dir / "bulletins/WHOYEST.BBS") +
                ": permission denied";
       },
       "www"},
      {"a node's log linked into a directory the trimming cannot write in",
       false,
       [](const SampleBbs& bbs) {
         bbs.dir.MakeDir("node1");
         std::filesystem::rename(bbs.dir / "Activity.001", bbs.dir / "node1/Activity.001");
         EXPECT_EQ(symlink("node1/Activity.001", (bbs.dir / "Activity.001").c_str()), 0);
         return std::vector<std::string>{"Activity.001"};
       },
       {},
       [](const SampleBbs& bbs) {
         const std::string real = std::filesystem::canonical(bbs.dir / "node1").string();
         return "Path for Makewild.dat: " + (bbs.dir / "Activity.001") + " leads to " + real +
                "/Activity.001, and the directory " + real +
                " is not writable, so the log cannot be trimmed";
       },
       "node1"},
  };
  for (const Case& c : cases) ExpectRefusedBeforeTheRun(c);
}

}  // namespace
}  // namespace vornix
