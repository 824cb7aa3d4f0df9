// vornix --history in-process: the day's document comes last and whole, a
// fault at any step of the history's reads and writes leaves the directory
// as it was, and what the command line refuses is refused before anything
// changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "generator/run_check.h"
#include "generator/run_generator.h"
#include "platform/io_error.h"
#include "platform/program_error.h"
#include "tests/support/bbs_fixture.h"
#include "tests/support/screen_observer.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using nlohmann::json;
using testing::BbsFixture;
using testing::RecordingConsole;

files::ListedFileEntry Listed(uint32_t record, int area, const std::string& name, int32_t bytes) {
  files::ListedFileEntry e;
  e.Record = record;
  e.File.AreaNumber = uint16_t(area);
  e.File.FileName.Set(name);
  e.File.FileBytes = bytes;
  e.File.FileDescription.Set("About " + name);
  e.AreaName = "Area " + std::to_string(area);
  return e;
}

class HistoryRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bbs.config.FileLister = 1;
    bbs.WriteMakewild();
    bbs.WriteConfig();
    bbs.dir.MakeDir("hist");
    bbs.dir.MakeDir("bulletins");
    modules.Files = [this](const RunContext&, const files::FilesJob& job, Screen&) {
      files::FilesResult r;
      if (!job.FileLister) return r;
      r.Listing = files::ListingSummary{int64_t(listing.size()), 0, 0, 1};
      if (job.KeepListed) r.Listed = listing;
      return r;
    };
    listing = {Listed(1, 1, "A.ZIP", 100), Listed(2, 1, "B.ZIP", 200)};
  }

  int RunOn(int day, std::vector<std::string> extra = {}) {
    env.SetNow(DateTime{2027, 1, day, 6, 0, 0});
    std::vector<std::string> args = {"--history", bbs.dir / "hist"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(bbs.dir / "VORNIXNT.CFG");
    return RunGenerator(args, "vornix", env, screen, console, modules);
  }

  // Every file of the history directory with its bytes.
  std::map<std::string, std::string> History() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(bbs.dir / "hist")) {
      const std::string name = e.path().filename().string();
      files[name] = bbs.dir.Read("hist/" + name);
    }
    return files;
  }

  BbsFixture bbs;
  testing::TestEnv env;
  Screen screen;
  RecordingConsole console;
  GeneratorModules modules;
  std::vector<files::ListedFileEntry> listing;
};

TEST_F(HistoryRunTest, TheDayKeepsTheReportTheListingAndWhatIsNew) {
  ASSERT_EQ(RunOn(1), kExitDone);
  json day1 = json::parse(bbs.dir.Read("hist/2027-01-01.json"));
  EXPECT_EQ(day1["run"]["date"], "2027-01-01");
  EXPECT_EQ(day1["file_listing"]["files"], 2);
  EXPECT_EQ(day1["history"]["listed_files"],
            json::parse(R"([{"area": 1, "file": "A.ZIP", "bytes": 100},
                            {"area": 1, "file": "B.ZIP", "bytes": 200}])"));
  // The first listing the history sees has nothing to be new against.
  EXPECT_EQ(day1["history"]["new_files"], json::array());

  // Day 2: one file grew, one came; a file that went is not new.
  listing = {Listed(2, 1, "B.ZIP", 250), Listed(3, 2, "C.ZIP", 300)};
  ASSERT_EQ(RunOn(2, {"--new-files", bbs.dir / "bulletins/NEW.BBS"}), kExitDone);
  json day2 = json::parse(bbs.dir.Read("hist/2027-01-02.json"));
  EXPECT_EQ(day2["history"]["new_files"], json::parse(R"([
      {"area": 2, "area_name": "Area 2", "file": "C.ZIP", "bytes": 300, "description": "About C.ZIP"},
      {"area": 1, "area_name": "Area 1", "file": "B.ZIP", "bytes": 250, "description": "About B.ZIP"}])"));
  EXPECT_NE(bbs.dir.Read("bulletins/NEW.BBS").find("2 new files"), std::string::npos);

  // A run without the file listing cannot tell what is new: the bulletin
  // stays as it was, and the day keeps no listing.
  bbs.config.FileLister = 0;
  bbs.config.TopFiles = 1;
  bbs.WriteConfig();
  ASSERT_EQ(RunOn(3, {"--new-files", bbs.dir / "bulletins/NEW.BBS"}), kExitDone);
  EXPECT_NE(bbs.dir.Read("bulletins/NEW.BBS").find("2 new files"), std::string::npos);
  EXPECT_FALSE(
      json::parse(bbs.dir.Read("hist/2027-01-03.json"))["history"].contains("listed_files"));
  bbs.config.FileLister = 1;
  bbs.config.TopFiles = 0;
  bbs.WriteConfig();
  std::remove((bbs.dir / "hist/2027-01-03.json").c_str());

  // A rerun on day 2 is judged against day 1 again, not against itself.
  ASSERT_EQ(RunOn(2), kExitDone);
  EXPECT_EQ(json::parse(bbs.dir.Read("hist/2027-01-02.json"))["history"]["new_files"],
            day2["history"]["new_files"]);
  EXPECT_EQ(History().size(), 2u);
}

// Each step of the history's work: reading the earlier documents before the
// run, and creating, writing, closing and renaming the day's document at its
// end. A fault at any of them leaves the directory as it was.
TEST_F(HistoryRunTest, AFaultAtEachStepLeavesTheDirectoryAsItWas) {
  ASSERT_EQ(RunOn(1), kExitDone);
  ASSERT_EQ(RunOn(2), kExitDone);
  listing.push_back(Listed(9, 1, "NEW.ZIP", 1));
  const std::map<std::string, std::string> before = History();
  struct Step {
    FileOp op;
    int day;  // 2: the day's document is replaced; 3: a new day
  };
  const Step steps[] = {{FileOp::kOpen, 3},   {FileOp::kRead, 3},  {FileOp::kCreate, 3},
                        {FileOp::kWrite, 3},  {FileOp::kClose, 3}, {FileOp::kRename, 3},
                        {FileOp::kCreate, 2}, {FileOp::kWrite, 2}, {FileOp::kClose, 2},
                        {FileOp::kRename, 2}};
  for (const Step& step : steps) {
    SCOPED_TRACE("op " + std::to_string(int(step.op)) + " on day " + std::to_string(step.day));
    env.InjectFault(step.op, 1, dos_error::kAccessDenied, "/hist/");
    EXPECT_THROW(RunOn(step.day), IoError);
    EXPECT_FALSE(env.FaultsPending());
    env.ClearFaults();
    EXPECT_EQ(History(), before);
  }
  // And then a clean run adds its day.
  ASSERT_EQ(RunOn(3), kExitDone);
  EXPECT_EQ(History().size(), 3u);
}

TEST_F(HistoryRunTest, RefusalsComeBeforeAnythingChanges) {
  const std::string config = bbs.dir.Read("VORNIXNT.CFG");
  bbs.dir.Write("file", "not a directory");
  struct Case {
    std::vector<std::string> args;
    std::string refusal;  // empty: the usage screen
  };
  const std::vector<Case> cases = {
      {{"--history"}, ""},
      {{"--history="}, ""},
      {{"--history", bbs.dir / "hist", "--history", bbs.dir / "hist"}, ""},
      {{"--history", bbs.dir / "hist", "--new-files"}, ""},
      {{"--history", bbs.dir / "nowhere"},
       "vornix: --history names no directory: " + (bbs.dir / "nowhere")},
      {{"--history", bbs.dir / "file"},
       "vornix: --history names no directory: " + (bbs.dir / "file")},
      {{"--new-files", bbs.dir / "NEW.BBS"},
       "vornix: --new-files needs --history: the new files are told from the listing the "
       "history kept"},
      {{"--history", bbs.dir / "hist", "--new-files", bbs.dir / "hist"},
       "vornix: --new-files names a directory: " + (bbs.dir / "hist")},
      {{"--history", bbs.dir / "hist", "--new-files", bbs.dir / "nowhere/NEW.BBS"},
       "vornix: --new-files names a file in a directory that does not exist: " +
           (bbs.dir / "nowhere/NEW.BBS")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    std::vector<std::string> args = c.args;
    args.push_back(bbs.dir / "VORNIXNT.CFG");
    if (c.refusal.empty()) {
      EXPECT_EQ(RunGenerator(args, "vornix", env, screen, console, modules), kExitUsage);
    } else {
      try {
        RunGenerator(args, "vornix", env, screen, console, modules);
        ADD_FAILURE() << "no refusal";
      } catch (const ProgramError& e) {
        EXPECT_EQ(e.exitCode(), kExitUsage);
        EXPECT_EQ(std::string(e.what()), c.refusal);
      }
    }
    EXPECT_EQ(console.shown, 0);
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(bbs.dir.Read("VORNIXNT.CFG"), config);
  }
}

// vornix --check names the history and what stops it, and changes nothing.
TEST_F(HistoryRunTest, TheCheckSaysWhereTheHistoryGoes) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
    bool problem;
  };
  const std::vector<Case> cases = {
      {{"--history", bbs.dir / "hist"}, "History: " + (bbs.dir / "hist"), false},
      {{"--history", bbs.dir / "gone"},
       "vornix: --history names no directory: " + (bbs.dir / "gone"),
       true},
      {{"--new-files", bbs.dir / "NEW.BBS"}, "--new-files needs --history", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> args = c.args;
    args.push_back(bbs.dir / "VORNIXNT.CFG");
    std::ostringstream out;
    // (The fixture has no file database: a run would stop for that anyway.)
    EXPECT_EQ(RunCheck(args, "vornix", env, console, out, false), kExitBadConfig);
    const std::string said = out.str();
    const size_t problems = said.find("Problems:");
    ASSERT_NE(problems, std::string::npos) << said;
    const size_t at = said.find(c.line);
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(at > problems, c.problem) << said;
    EXPECT_TRUE(History().empty());
  }
}

}  // namespace
}  // namespace vornix
