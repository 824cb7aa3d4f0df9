// The daily run's script, as the systemd service (or a cron line) starts it:
// vornix in the BBS directory with the settings' options, then the day's web
// site after a complete run; the settings come from the environment.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

using testing::RunProgram;
using testing::TempDir;

struct Daily {
  // Stays -1 when the shell did not exit by itself, a value no exit code can have.
  int exitCode = -1;
  std::string out, err;
};

// Runs packaging/vornix-daily with only the given settings and a PATH that
// finds the built programs first.
Daily RunDaily(const TempDir& dir, const std::vector<std::string>& settings) {
  // The directory, the PATH and each setting go inside single quotes, so none may hold one. env -i
  // empties the environment, so a VORNIX_ variable of the caller cannot reach the script.
  std::string command =
      "cd '" + dir.path() + "' && env -i PATH='" + VORNIX_BIN_DIR + ":/usr/bin:/bin'";
  for (const std::string& s : settings) command += " '" + s + "'";
  // The output names are relative and land in dir because of the cd before them, where they are
  // read back below.
  command +=
      " /bin/sh '" VORNIX_SOURCE_DIR "/packaging/vornix-daily' >out.txt 2>err.txt </dev/null";
  const int status = std::system(command.c_str());
  Daily d;
  // std::system returns a wait status, not the exit code: an exit with 2 must be unpacked before
  // it compares equal to 2.
  d.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  d.out = dir.Read("out.txt");
  d.err = dir.Read("err.txt");
  return d;
}

TEST(DailyRunTest, RunsVornixThenTheSiteAsTheSettingsSay) {
  TempDir dir;
  ASSERT_EQ(RunProgram("vornixsample", {"bbs"}, dir.path()).exitCode, 0);
  const std::string bbs = dir / "bbs";
  const std::string closing = "Thank you for Using Vornix";
  struct Case {
    const char* what;
    std::vector<std::string> settings;
    int exitCode;
    bool bulletins, json, site;
    std::string errHas;  // "" for nothing on standard error
  } cases[] = {
      {"the run alone", {"VORNIX_BBS_DIR=" + bbs}, 0, true, false, false, ""},
      {"the run, the JSON and the site",
       {"VORNIX_BBS_DIR=" + bbs, "VORNIX_JSON=" + (dir / "today.json"),
        "VORNIX_SITE=" + (dir / "site")},
       0,
       true,
       true,
       true,
       ""},
      {"another configuration for both",
       {"VORNIX_BBS_DIR=" + bbs, "VORNIX_CONFIG=main.cfg", "VORNIX_SITE=" + (dir / "site")},
       0,
       true,
       false,
       true,
       ""},
      {"quiet", {"VORNIX_BBS_DIR=" + bbs, "VORNIX_ARGS=--quiet"}, 0, true, false, false, ""},
      {"no BBS directory",
       {"VORNIX_SITE=" + (dir / "site")},
       2,
       false,
       false,
       false,
       "VORNIX_BBS_DIR: not set (see /etc/default/vornix)"},
      {"a run that fails makes no site",
       {"VORNIX_BBS_DIR=" + bbs, "VORNIX_CONFIG=missing.cfg", "VORNIX_SITE=" + (dir / "site")},
       1,
       false,
       false,
       false,
       "Configuration file missing.cfg: not found"},
  };
  // Read once before the loop, since each case deletes the configuration and writes these bytes
  // back under the name it needs.
  const std::string config = dir.Read("bbs/VORNIXNT.CFG");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one BBS, so what an earlier run made must go first, or a file found below
    // would prove nothing about this run.
    dir.Remove("bbs/bulletins/WHOYEST.BBS");
    dir.Remove("today.json");
    dir.Remove("site");
    dir.Remove("bbs/VORNIXNT.CFG");
    dir.Remove("bbs/main.cfg");
    // Just one configuration exists in each case. With main.cfg there is no VORNIXNT.CFG to fall
    // back on; with missing.cfg the default is there, and the run must still fail. The setting is
    // looked for at index 1, right after the BBS directory.
    dir.Write(
        std::string("bbs/") + (c.settings.size() > 1 && c.settings[1] == "VORNIX_CONFIG=main.cfg"
                                   ? "main.cfg"
                                   : "VORNIXNT.CFG"),
        config);
    const Daily d = RunDaily(dir, c.settings);
    EXPECT_EQ(d.exitCode, c.exitCode) << d.err;
    EXPECT_EQ(dir.Exists("bbs/bulletins/WHOYEST.BBS"), c.bulletins);
    EXPECT_EQ(dir.Exists("today.json"), c.json);
    EXPECT_EQ(dir.Exists("site/index.html"), c.site);
    // An empty text would be found in any output, so it needs its own exact check.
    if (c.errHas.empty()) {
      EXPECT_EQ(d.err, "");
    } else {
      EXPECT_NE(d.err.find(c.errHas), std::string::npos) << d.err;
    }
    // Looks at the last setting only, so --quiet has to come last in its case.
    const bool quiet = c.settings.back() == "VORNIX_ARGS=--quiet";
    EXPECT_EQ(d.out.find(closing) != std::string::npos, c.exitCode == 0 && !quiet) << d.out;
  }
}

}  // namespace
}  // namespace vornix
