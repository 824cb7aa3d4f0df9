// build/vornix on a sample BBS: what the sysop must see to although the run
// goes on is one line on standard error, in plain mode and under --quiet
// (where it is the only output, so that cron mails it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "common/config_layout.h"
#include "common/search_data.h"
#include "tests/support/bbs_fixture.h"
#include "tests/support/sample_bbs.h"

namespace vornix {
namespace {

using testing::SampleBbs;

constexpr size_t kSearchDataAt = 2497;

TEST(RunWarningsTest, GoToStandardErrorAlsoUnderQuiet) {
  struct Case {
    const char* what;
    std::function<int(SampleBbs&)> set;  // returns a file descriptor to close after the run, or -1
    std::function<std::string(const SampleBbs&)> warning;
  } cases[] = {
      {"a log another program holds open: left untrimmed",
       [](SampleBbs& bbs) { return open((bbs.dir / "Activity.001").c_str(), O_RDONLY); },
       [](const SampleBbs&) { return std::string("Activity.001 in use: not trimmed this run"); }},
      {"a selected node without a log",
       [](SampleBbs& bbs) {
         bbs.dir.Remove("Activity.002");
         return -1;
       },
       [](const SampleBbs& bbs) { return "Node 002: no log (" + bbs.Root() + "Activity.002)"; }},
      {"an empty speed table",
       [](SampleBbs& bbs) {
         std::string config = bbs.dir.Read("VORNIXNT.CFG");
         SearchData search =
             SearchData::Decode(testing::Bytes(config.substr(kSearchDataAt, kSearchDataSize)));
         for (auto& speed : search.BaudSearch) speed.Set("");
         const auto bytes = search.Encode();
         config.replace(kSearchDataAt, bytes.size(), std::string(bytes.begin(), bytes.end()));
         bbs.dir.Write("VORNIXNT.CFG", config);
         return -1;
       },
       [](const SampleBbs&) {
         return std::string(
             "The speed table is empty (set it in vornixcfg, Setup, Baud Data): every call is "
             "counted under no speed");
       }},
  };
  for (const Case& c : cases) {
    for (bool quiet : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (quiet ? ", --quiet" : ", plain"));
      SampleBbs bbs(testing::SampleSize{.nodes = 2, .users = 20});
      const int held = c.set(bbs);
      const std::vector<std::string> args =
          quiet ? std::vector<std::string>{"--quiet"} : std::vector<std::string>{};
      const testing::LimitedResult r = testing::RunLimited("vornix", args, bbs.dir.path());
      if (held >= 0) close(held);
      ASSERT_FALSE(r.timedOut);
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.err, c.warning(bbs) + "\n");
      if (quiet) {
        EXPECT_EQ(r.out, "");
      } else {
        EXPECT_NE(r.out.find("Thank you for Using Vornix"), std::string::npos) << r.out;
      }
    }
  }
}

}  // namespace
}  // namespace vornix
