// The run plan's answers that a run and --check share: which bulletins are
// written, when a run warns of an empty speed table, and the line for a
// configuration file that is not there.
#include "generator/run_plan.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "generator/config_checks.h"

namespace vornix {
namespace {

bool Plans(const RunPlan& plan, PathText ConfigRecord::*field) {
  for (const PlannedBulletin& b : plan.Bulletins) {
    if (b.Setting->Field == field) return true;
  }
  return false;
}

// The birthday bulletin is written whenever the user module runs, except
// when nobody asked for it: Birthday Today off and no name (as after an
// upgrade). With Birthday Today on, an empty name is planned and refused.
TEST(RunPlanTest, TheBirthdayBulletinIsPlannedUnlessItIsOffAndUnnamed) {
  struct Case {
    const char* what;
    bool topCallers, birthdayToday;
    const char* path;
    bool planned;
  } cases[] = {
      {"off and unnamed, the user module runs", true, false, "", false},
      {"off but named: written on a day with birthdays", true, false, "C:\\BBS\\BDAY.BBS", true},
      {"on and unnamed: planned, so that the run refuses it", false, true, "", true},
      {"on and named", false, true, "C:\\BBS\\BDAY.BBS", true},
      {"the user module does not run", false, false, "C:\\BBS\\BDAY.BBS", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigRecord config;
    config.TopCallers = c.topCallers;
    config.BirthdayToday = c.birthdayToday;
    config.BirthdayPath.Set(c.path);
    const std::optional<RunPlan> plan = PlanRun(config, CommandLine{});
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->Birthdays, c.planned);
    EXPECT_EQ(Plans(*plan, &ConfigRecord::BirthdayPath), c.planned);
  }
}

TEST(RunPlanTest, ARefusedAreaNumberHasNoPlan) {
  CommandLine line;
  line.AreaOption = true;
  line.OptionText = " /F=ABC";
  EXPECT_FALSE(PlanRun(ConfigRecord{}, line));
  line.OptionText = " /F=12";
  const std::optional<RunPlan> plan = PlanRun(ConfigRecord{}, line);
  ASSERT_TRUE(plan);
  EXPECT_TRUE(plan->Files);
  EXPECT_FALSE(plan->Activity);
}

// The warning is for a run that counts calls: the log scan on, a node
// selected, and no speed to look for.
TEST(RunPlanTest, AnEmptySpeedTableWarnsOnlyWhenCallsAreCounted) {
  struct Case {
    const char* what;
    bool scan;
    bool node;
    const char* speed;  // the first speed entry's text to look for
    bool warns;
  } cases[] = {
      {"scanned with an empty table", true, true, "", true},
      {"one speed to look for", true, true, "CONNECT 2400", false},
      {"no node selected", true, false, "", false},
      {"the log scan off (trimming only)", false, true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigRecord config;
    config.ScanActivityLog = c.scan;
    config.DaysToTrim = 7;
    config.NodesToProcess[4] = c.node;
    SearchData search;
    search.BaudSearch[0].Set(c.speed);
    // The other tables do not count for it.
    search.ProtocolSearch[0].Set("Zmodem");
    const std::optional<RunPlan> plan = PlanRun(config, CommandLine{});
    ASSERT_TRUE(plan);
    const std::optional<std::string> warning = EmptySpeedTableWarning(*plan, search);
    EXPECT_EQ(warning.has_value(), c.warns);
    if (warning) {
      EXPECT_EQ(*warning,
                "The speed table is empty (set it in vornixcfg, Setup, Baud Data): every call is "
                "counted under no speed");
    }
  }
}

// A relative name says where it was looked for (cron starts in the home
// directory); an absolute one names it already.
TEST(MissingConfigLineTest, ARelativeNameNamesTheDirectoryLookedIn) {
  using Kind = EntryInfo::Kind;
  struct Case {
    EntryInfo found;
    std::string currentDir;
    std::string line;
  } cases[] = {
      {{"VORNIXNT.CFG", Kind::kMissing, "", ENOENT},
       "/home/bbs",
       "Configuration file VORNIXNT.CFG: not found in /home/bbs"},
      {{"conf/MAIN.CFG", Kind::kMissing, "", ENOENT},
       "/home/bbs",
       "Configuration file conf/MAIN.CFG: not found in /home/bbs/conf"},
      {{"/srv/bbs/VORNIXNT.CFG", Kind::kMissing, "", ENOENT},
       "/home/bbs",
       "Configuration file /srv/bbs/VORNIXNT.CFG: not found"},
      {{"/srv/x/VORNIXNT.CFG", Kind::kMissing, "/srv/x does not exist", ENOENT},
       "/home/bbs",
       "Configuration file /srv/x/VORNIXNT.CFG: not found (/srv/x does not exist)"},
      {{"VORNIXNT.CFG", Kind::kDirectory, "", 0},
       "/home/bbs",
       "Configuration file VORNIXNT.CFG: is a directory (the current directory is /home/bbs)"},
      {{"VORNIXNT.CFG", Kind::kMissing, "permission denied", EACCES},
       "/home/bbs",
       "Configuration file VORNIXNT.CFG: not readable (permission denied) (the current "
       "directory is /home/bbs)"},
      {{"VORNIXNT.CFG", Kind::kMissing, "", ENOENT},
       "",
       "Configuration file VORNIXNT.CFG: not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(MissingConfigLine(c.found, c.currentDir), c.line);
  }
}

}  // namespace
}  // namespace vornix
