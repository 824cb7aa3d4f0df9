// vornix --json in-process: the document holds what the modules returned and
// is written only at the end of a complete run; refusals come before
// anything changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "generator/run_generator.h"
#include "platform/io_error.h"
#include "platform/program_error.h"
#include "tests/support/bbs_fixture.h"
#include "tests/support/planted_link.h"
#include "tests/support/screen_observer.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using nlohmann::json;
using testing::BbsFixture;
using testing::RecordingConsole;

class JsonRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bbs.config.TopCallers = 1;
    bbs.config.WhoCalledYesterday = 1;
    bbs.config.FileLister = 1;
    bbs.search.BaudOutput[1].Set("14400");
    bbs.WriteMakewild();
    bbs.WriteConfig();
    env.SetNow(DateTime{2026, 12, 24, 4, 30, 7});

    modules.Users = [](const RunContext&, const users::UsersJob&, Screen&) {
      users::UsersResult r;
      r.ListSize = 10;
      users::RankTable& calls = r.Tables[users::kByCalls];
      calls = users::EmptyRankTable(10, users::kByCalls);
      calls.Slots[0].Name.Set("Ann");
      calls.Slots[0].Counts[users::kByCalls] = 300;
      calls.Slots[1].Name.Set("Bob");
      calls.Slots[1].Counts[users::kByCalls] = 2;
      r.Tables[users::kByMessages] = users::EmptyRankTable(10, users::kByMessages);
      users::RankTable& uploads = r.Tables[users::kByUploads];
      uploads = users::EmptyRankTable(10, users::kByUploads);
      uploads.Slots[0].Name.Set("Bob");
      uploads.Slots[0].Counts[users::kByUploads] = 12;
      uploads.Slots[0].UploadKB = 4096;
      uploads.Slots[0].DownloadKB = 7;
      // Uploads of less than a kilobyte in all.
      uploads.Slots[1].Name.Set("Dee");
      uploads.Slots[1].Counts[users::kByUploads] = 3;
      uploads.Slots[1].UploadKB = 0;
      return r;
    };
    modules.Activity = [](const RunContext&, ConfigFile&, const activity::ActivityJob&,
                          activity::LogReadAhead*, Screen&) {
      activity::ActivityResult r;
      activity::CallerList callers;
      activity::CallerEntry entry;
      entry.NewUserMark = '*';
      entry.LoginTime.Set("10:15");
      entry.CallerName.Set("Carl");
      entry.CallerFrom.Set("Oslo");
      entry.NodeText.Set(" 12");
      entry.BaudText.Set("14400");
      callers.Insert(PackStamp(DateTime{2026, 12, 23, 10, 15, 0}), entry);
      r.WhoCalled = std::move(callers);
      return r;
    };
    modules.Files = [](const RunContext&, const files::FilesJob&, Screen&) {
      files::FilesResult r;
      r.Listing = files::ListingSummary{486, 691072393, 123278, 10};
      return r;
    };
  }

  int Run(const std::vector<std::string>& extra) {
    std::vector<std::string> args = extra;
    args.push_back(bbs.dir / "VORNIXNT.CFG");
    return RunGenerator(args, "vornix", env, screen, console, modules);
  }

  BbsFixture bbs;
  testing::TestEnv env;
  Screen screen;
  RecordingConsole console;
  GeneratorModules modules;
};

TEST_F(JsonRunTest, TheDocumentHoldsWhatTheModulesComputed) {
  ASSERT_EQ(Run({"--json", bbs.dir / "today.json"}), kExitDone);
  const json doc = json::parse(bbs.dir.Read("today.json"));
  EXPECT_EQ(doc["run"], (json{{"date", "2026-12-24"}, {"time", "04:30:07"}}));
  EXPECT_EQ(doc["bbs_name"], "The Test Board");
  // The tables of the bulletins the run wrote, without their empty slots.
  EXPECT_EQ(doc["top_callers"], json::parse(R"([{"rank": 1, "name": "Ann", "calls": 300},
                                                {"rank": 2, "name": "Bob", "calls": 2}])"));
  EXPECT_EQ(doc["top_message_writers"], json::array());
  // The up/down tables only with their bulletin.
  EXPECT_FALSE(doc.contains("top_uploaders"));
  EXPECT_FALSE(doc.contains("top_downloaders"));
  EXPECT_EQ(doc["birthdays"], json::array());
  EXPECT_EQ(doc["who_called"], json::parse(R"([{"when": "2026-12-23T10:15", "login_time": "10:15",
      "name": "Carl", "from": "Oslo", "node": 12, "baud": "14400", "new_user": true}])"));
  // No node was counted (scan is off): no figures.
  EXPECT_FALSE(doc.contains("nodes"));
  EXPECT_EQ(doc["file_listing"],
            (json{{"files", 486}, {"bytes", 691072393}, {"areas", 10}, {"downloads", 123278}}));
  EXPECT_FALSE(doc.contains("top_files"));
  // The screen and the closing line are those of any run.
  EXPECT_EQ(console.lines.back(), std::string(kClosingLine));
}

TEST_F(JsonRunTest, TheUploadTablesCarryTheirKilobytes) {
  bbs.config.TopUpDn = 1;
  bbs.WriteConfig();
  ASSERT_EQ(Run({"--json=" + (bbs.dir / "today.json")}), kExitDone);
  const json doc = json::parse(bbs.dir.Read("today.json"));
  EXPECT_EQ(doc["top_uploaders"],
            json::parse(R"([{"rank": 1, "name": "Bob", "uploads": 12, "kilobytes": 4096},
                            {"rank": 2, "name": "Dee", "uploads": 3, "kilobytes": 0}])"));
  EXPECT_EQ(doc["top_downloaders"], json::array());
}

TEST_F(JsonRunTest, ARunThatStopsWritesNoDocument) {
  bbs.dir.Write("today.json", "yesterday's figures\n");
  modules.Files = [](const RunContext&, const files::FilesJob&, Screen&) -> files::FilesResult {
    throw IoError(dos_error::kFileNotFound, "/bbs/files/allfiles.dat");
  };
  EXPECT_THROW(Run({"--json", bbs.dir / "today.json"}), IoError);
  EXPECT_EQ(bbs.dir.Read("today.json"), "yesterday's figures\n");
}

// A fault at each step of writing the document: the older one stays whole,
// and no temporary file is left beside it.
TEST_F(JsonRunTest, AFaultWhileTheDocumentIsWrittenKeepsTheOlderOne) {
  const FileOp steps[] = {FileOp::kCreate, FileOp::kWrite, FileOp::kClose, FileOp::kRename};
  for (FileOp step : steps) {
    SCOPED_TRACE(int(step));
    bbs.dir.Write("today.json", "yesterday's figures\n");
    env.InjectFault(step, 1, dos_error::kAccessDenied, "today.json");
    EXPECT_THROW(Run({"--json", bbs.dir / "today.json"}), IoError);
    EXPECT_FALSE(env.FaultsPending());
    EXPECT_EQ(bbs.dir.Read("today.json"), "yesterday's figures\n");
    EXPECT_FALSE(bbs.dir.Exists(".today.json.new"));
  }
}

// A link put at the document's name once the run has started (after the
// check of the places it writes) is still refused by the write itself, and
// what it leads to stays as it was.
TEST_F(JsonRunTest, ALinkPlantedDuringTheRunIsRefusedAtTheWrite) {
  struct Case {
    const char* what;
    const char* target;  // the link's text
    bool otherUser;      // planted as another user (only root can)
    const char* reason;
  } cases[] = {
      {"onto the configuration", "VORNIXNT.CFG", false, kMadeFromReason},
      {"another user's, onto root's file", "root-only", true, "is a symbolic link of another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherUser && geteuid() != 0) continue;
    bbs.dir.Write("root-only", "root's own file");
    bbs.dir.Remove("today.json");
    const std::string config = bbs.dir.Read("VORNIXNT.CFG");
    const std::string link = bbs.dir / "today.json";
    modules.Files = [&](const RunContext&, const files::FilesJob&, Screen&) {
      EXPECT_EQ(symlink(c.target, link.c_str()), 0);
      if (c.otherUser) {
        EXPECT_EQ(lchown(link.c_str(), testing::OtherUser(), gid_t(-1)), 0);
      }
      return files::FilesResult{};
    };
    try {
      Run({"--json", link});
      ADD_FAILURE() << "no refusal";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), dos_error::kAccessDenied);
      EXPECT_EQ(e.path(), link);
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
    }
    EXPECT_EQ(bbs.dir.Read("VORNIXNT.CFG"), config);
    EXPECT_EQ(bbs.dir.Read("root-only"), "root's own file");
  }
}

// The same link there before the run: refused with the places the run
// writes, before any module runs.
TEST_F(JsonRunTest, ALinkToAnInputIsRefusedBeforeTheRun) {
  bool ran = false;
  modules.Users = [&ran](const RunContext&, const users::UsersJob&, Screen&) {
    ran = true;
    return users::UsersResult{};
  };
  const std::string before = bbs.dir.Read("VORNIXNT.CFG");
  const std::string link = bbs.dir / "today.json";
  ASSERT_EQ(symlink("VORNIXNT.CFG", link.c_str()), 0);
  try {
    Run({"--json", link});
    ADD_FAILURE() << "no refusal";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.exitCode(), kExitBadConfig);
    EXPECT_EQ(std::string(e.what()), "--json: " + link + ": " + kMadeFromReason);
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(console.shown, 0);
  EXPECT_EQ(bbs.dir.Read("VORNIXNT.CFG"), before);
}

TEST_F(JsonRunTest, RefusalsComeBeforeAnythingChanges) {
  bbs.dir.MakeDir("www");
  const std::string before = bbs.dir.Read("VORNIXNT.CFG");
  bool ran = false;
  modules.Users = [&ran](const RunContext&, const users::UsersJob&, Screen&) {
    ran = true;
    return users::UsersResult{};
  };
  // Without its file: the usage screen.
  EXPECT_EQ(Run({"--json"}), kExitUsage);
  EXPECT_EQ(console.lines.size(), 7u);
  // A directory in the file's place.
  try {
    Run({"--json", bbs.dir / "www"});
    ADD_FAILURE() << "no refusal";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.exitCode(), kExitUsage);
    EXPECT_EQ(std::string(e.what()), "vornix: --json names a directory: " + (bbs.dir / "www"));
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(console.shown, 0);
  EXPECT_EQ(bbs.dir.Read("VORNIXNT.CFG"), before);
}

}  // namespace
}  // namespace vornix
