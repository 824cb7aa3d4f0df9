// build/vornix --check and a run over a log that holds a call dated hours
// after the clock and a call out of time order: the check counts the calls
// new as the run does, and says which one waits for its date.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "common/exit_codes.h"
#include "tests/support/bbs_fixture.h"

namespace vornix {
namespace {

using testing::BbsFixture;
using testing::ProgramResult;
using testing::RunProgram;

// A header line of the call at the local time `seconds` from now, as the BBS
// writes it ("HH:MM ... on MM/DD/YY").
std::string CallAt(long seconds, const std::string& name) {
  std::time_t t = std::time(nullptr) + seconds;
  std::tm local{};
  localtime_r(&t, &local);
  char text[128];
  std::snprintf(text, sizeof text, "%02d:%02d %s [1] - Town at 2400 bps on %02d/%02d/%02d",
                local.tm_hour, local.tm_min, name.c_str(), local.tm_mon + 1, local.tm_mday,
                local.tm_year % 100);
  return std::string(80, '-') + "\r\n" + text + "\r\n";
}

TEST(CheckCallsTest, ACallHoursAheadWaitsAndACallOutOfOrderIsNew) {
  BbsFixture bbs;
  bbs.WriteMakewild();
  bbs.dir.MakeDir("bulletins");
  bbs.config.ScanActivityLog = 1;
  bbs.config.WhoCalledYesterday = 1;
  bbs.config.NodesToProcess[0] = 1;
  bbs.search.BaudOutput[0].Set("2400");
  bbs.dir.Write("VORNIXNT.CFG", bbs.ConfigBytes() + std::string(220, '\0'));
  const long hour = 3600;
  bbs.dir.Write("bbs/Activity.001", CallAt(-3 * hour, "Early") + CallAt(20 * hour, "Ahead") +
                                        CallAt(-2 * hour, "Later") + CallAt(-4 * hour, "Appended"));

  ProgramResult r = RunProgram("vornix", {"--check"}, bbs.dir.path());
  EXPECT_EQ(r.exitCode, kExitDone) << r.err;
  EXPECT_NE(r.out.find("Activity.001: 4 calls, 3 new, 1 dated in the future"), std::string::npos)
      << r.out;

  // The run counts the same three and tells of the fourth on standard error.
  r = RunProgram("vornix", {"--quiet"}, bbs.dir.path());
  EXPECT_EQ(r.exitCode, kExitDone) << r.err;
  EXPECT_EQ(r.err, "Node 001: 1 call dated in the future was left for later\n");
  const std::string who = bbs.dir.Read("bulletins/WHOYEST.BBS");
  for (const char* name : {"Early", "Later", "Appended"}) {
    EXPECT_NE(who.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(who.find("Ahead"), std::string::npos);

  r = RunProgram("vornix", {"--check"}, bbs.dir.path());
  EXPECT_NE(r.out.find("Activity.001: 4 calls, 0 new, 1 dated in the future"), std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace vornix
