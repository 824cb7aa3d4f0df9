// The save sequence on real files: the questions, the preparation of the
// image, the directory check with its correction dialog, the in-place write.
#include "editor/save_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "config_fixture.h"
#include "platform/file.h"
#include "platform/io_error.h"
#include "tests/support/host_limits.h"

namespace vornix {
namespace {

using testing::ConfigBytes;
using testing::EditorRun;
using testing::SetText;
using testing::TempDir;
namespace key = ui::key;
namespace at = testing::at;

class SaveSequenceTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string original;

  // A full-sized file with a node record behind the head.
  void WriteConfig(std::string bytes) {
    original = std::move(bytes);
    dir.Write("main.cfg", original);
  }
  std::string Saved() { return dir.Read("main.cfg"); }
};

TEST_F(SaveSequenceTest, DecliningTheSaveWritesNothing) {
  WriteConfig(ConfigBytes(1034, 3697 + 220));
  for (int answer : {key::kEnter, key::kEsc, int('n')}) {
    EditorRun run(dir);
    run.state.Modified = true;
    run.state.NodeMask = 0xFFFF;
    run.events.Key(answer);
    SaveSequence(*run.app, run.state);
    EXPECT_EQ(Saved(), original);
    EXPECT_TRUE(run.state.Modified);
  }
}

// test.cfg and TEST.CFG side by side: the editor loads and saves the file
// named as typed and leaves the other alone; the screen shows the name in
// capitals.
TEST_F(SaveSequenceTest, TheFileIsTheOneNamedAsTyped) {
  std::string lower = ConfigBytes(1034, 3697 + 220);
  lower[at::kDaysToTrim] = 3;
  std::string upper = ConfigBytes(1034, 3697 + 220);
  upper[at::kDaysToTrim] = 9;
  dir.Write("test.cfg", lower);
  dir.Write("TEST.CFG", upper);

  EditorRun run(dir, "test.cfg");
  EXPECT_EQ(run.state.head.Main.DaysToTrim, 3);
  EXPECT_EQ(run.state.ConfigShortName, "TEST.CFG");
  run.state.Modified = true;
  run.state.DaysText = " 12";
  run.events.Type("y").Key(key::kEnter);  // save: yes; check directories: no
  SaveSequence(*run.app, run.state);
  EXPECT_EQ(dir.Read("test.cfg")[at::kDaysToTrim], 12);
  EXPECT_EQ(dir.Read("TEST.CFG"), upper);
}

TEST_F(SaveSequenceTest, SavePreparesTheImageAndWritesItInPlace) {
  std::string file = ConfigBytes(1034, 5000);
  for (size_t i = 3697; i < 5000; ++i) file[i] = char(i);
  SetText(file, at::kNodeBulletinDir, 67, "C:\\BBS");
  SetText(file, at::kBbsDir, 67, "");
  SetText(file, at::kExcludeNames, 25, "sysop \x84ric 2nd");
  SetText(file, at::kExcludeNames + 26 * 9, 25, "Last one");
  file[at::kDaysToTrim] = 7;
  WriteConfig(file);

  EditorRun run(dir);
  EXPECT_EQ(run.state.DaysText, "  7");
  EXPECT_EQ(run.state.FlagMask, 0x07FF);  // every 0x5A byte is true
  EXPECT_EQ(run.state.NodeMask, 0xFFFF);
  run.state.FlagMask = 0x0401;     // FileLister and BackupLogs
  run.state.NodeMask = 0x0002;     // node 2 only
  run.state.AreaMask[1] = 0x0001;  // area 17 only in group 2
  for (int g : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) run.state.AreaMask[size_t(g - 1)] = 0;
  run.state.DaysText = "14";
  run.events.Type("y").Key(key::kEnter);  // save: yes; check directories: no
  SaveSequence(*run.app, run.state);
  EXPECT_FALSE(run.state.Modified);

  const std::string saved = Saved();
  ASSERT_EQ(saved.size(), 5000u);
  EXPECT_EQ(saved.substr(3697), file.substr(3697));
  EXPECT_EQ(ReadText(reinterpret_cast<const uint8_t*>(saved.data()) + at::kNodeBulletinDir, 67),
            "C:\\BBS\\");
  EXPECT_EQ(saved.substr(at::kBbsDir, 2), std::string("\x01\\"));
  EXPECT_EQ(saved.substr(at::kExcludeNames, 15), std::string("\x0eSYSOP \x84RIC 2ND"));
  EXPECT_EQ(saved.substr(at::kExcludeNames + 26 * 9, 9), std::string("\x08LAST ONE"));
  EXPECT_EQ(uint8_t(saved[at::kDaysToTrim]), 14);
  EXPECT_EQ(saved.substr(2, 11), std::string("\x01\0\0\0\0\0\0\0\0\0\x01", 11));
  // Nodes 1..16 from the mask; 17..255 as loaded.
  EXPECT_EQ(saved[at::kNodesToProcess + 0], 0);
  EXPECT_EQ(saved[at::kNodesToProcess + 1], 1);
  EXPECT_EQ(saved.substr(at::kNodesToProcess + 16, 255 - 16),
            file.substr(at::kNodesToProcess + 16, 255 - 16));
  // Areas 1..192 from the masks (area 17 is entry 17); 193..999 as loaded.
  EXPECT_EQ(saved[at::kAreasToProcess + 16], 1);
  EXPECT_EQ(saved.substr(at::kAreasToProcess, 16), std::string(16, '\0'));
  EXPECT_EQ(saved.substr(at::kAreasToProcess + 192, 999 - 192),
            file.substr(at::kAreasToProcess + 192, 999 - 192));
  // Reserved bytes and the search data are written back as loaded.
  EXPECT_EQ(saved.substr(13, 5), file.substr(13, 5));
  EXPECT_EQ(saved.substr(19, 6), file.substr(19, 6));
  EXPECT_EQ(saved.substr(at::kReservedPaths, 3697 - at::kReservedPaths),
            file.substr(at::kReservedPaths, 3697 - at::kReservedPaths));

  // Saving again changes nothing more.
  run.events.Type("y").Key(key::kEnter);
  SaveSequence(*run.app, run.state);
  EXPECT_EQ(Saved(), saved);
}

TEST_F(SaveSequenceTest, TwoByteFileBecomesAFullHead) {
  WriteConfig(ConfigBytes(1034, 2));
  EditorRun run(dir);
  run.events.Type("y").Key(key::kEnter);
  SaveSequence(*run.app, run.state);
  const std::string saved = Saved();
  ASSERT_EQ(saved.size(), 3697u);
  EXPECT_EQ(saved.substr(0, 2), original);
  EXPECT_EQ(saved.substr(at::kNodeBulletinDir, 2), std::string("\x01\\"));
  EXPECT_EQ(saved.substr(at::kBbsDir, 2), std::string("\x01\\"));
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\0'), 3697 - 2 - 4);
}

TEST_F(SaveSequenceTest, ExitWithChangesAsksToSave) {
  WriteConfig(ConfigBytes(1034, 3697));
  {
    EditorRun run(dir);
    run.state.Modified = true;
    run.events.Key(key::Alt('X')).Check([&] {
      EXPECT_NE(run.Row(11).find("Save changes to MAIN.CFG?"), std::string::npos);
    });
    run.events.Key(key::kEnter);  // no: discards the changes
    run.RunToExit();
    EXPECT_EQ(Saved(), original);
  }
  {
    EditorRun run(dir);
    run.state.Modified = true;
    run.state.NodeMask = 0;
    run.events.Key(key::F(10))
        .Key(key::kRight)
        .Key(key::kEnter)
        .Key(key::kUp)
        .Key(key::kEnter);  // File, Exit
    run.events.Type("y").Key(key::kEsc);
    run.RunToExit();
    EXPECT_EQ(Saved().substr(at::kNodesToProcess, 16), std::string(16, '\0'));
  }
}

TEST_F(SaveSequenceTest, FailedWriteStopsWithTheErrorAndKeepsModified) {
  WriteConfig(ConfigBytes(1034, 3697));
  EditorRun run(dir);
  run.state.Modified = true;
  run.events.Type("y").Key(key::kEnter);
  {
    testing::FileSizeLimit full(0);  // every write fails, as on a full disk
    EXPECT_THROW(SaveSequence(*run.app, run.state), IoError);
  }
  EXPECT_TRUE(run.state.Modified);
}

TEST_F(SaveSequenceTest, WhileAnotherProgramHoldsTheFileTheSaveIsRefusedAndTheChangesKept) {
  WriteConfig(ConfigBytes(1034, 3697 + 220));
  ConfigFile holder = ConfigFile::Open(dir / "main.cfg", Access::kRead, ConfigLock::kExclusive);
  EditorRun run(dir);
  run.state.Modified = true;
  run.state.NodeMask = 0;
  run.events.Type("y").Key(key::kEnter);
  run.events.Check([&] {
    EXPECT_TRUE(run.Shows(" Not Saved "));
    EXPECT_TRUE(run.Shows("nothing was changed."));
    EXPECT_TRUE(run.Shows("Your changes are kept: save them again when it has"));
  });
  run.events.Key(key::kEnter);
  EXPECT_EQ(SaveSequence(*run.app, run.state), SaveResult::kRefused);
  EXPECT_TRUE(run.events.Empty());
  EXPECT_TRUE(run.state.Modified);
  EXPECT_EQ(Saved(), original);

  // Once the other program has finished, the same changes are saved.
  holder.Close();
  run.events.Type("y").Key(key::kEnter);
  EXPECT_EQ(SaveSequence(*run.app, run.state), SaveResult::kSaved);
  EXPECT_FALSE(run.state.Modified);
  EXPECT_EQ(Saved().substr(at::kNodesToProcess, 16), std::string(16, '\0'));
  EXPECT_EQ(Saved().substr(3697), original.substr(3697));
}

class CorrectionDialogTest : public SaveSequenceTest {
 protected:
  // Every path passes but the ones a test sets.
  void SetUp() override {
    std::string file = ConfigBytes(1034, 3697);
    for (const size_t offset :
         {at::kFileListPath, at::kTopUpDnPath, at::kTopCallsPath, at::kWhoYestPath,
          at::kTopFilesPath, at::kBarChartPath, at::kBirthdayPath})
      SetText(file, offset, 67, dir.path() + "/x.bbs");
    SetText(file, at::kNodeBulletinDir, 67, dir.path() + "/");
    SetText(file, at::kBbsDir, 67, dir.path() + "/");
    base = file;
  }
  std::string base;
  std::string PathAt(const std::string& bytes, size_t offset) {
    return ReadText(reinterpret_cast<const uint8_t*>(bytes.data()) + offset, 67);
  }
};

TEST_F(CorrectionDialogTest, CreateMakesTheMissingDirectoryAndTheCheckGoesOn) {
  std::string file = base;
  SetText(file, at::kTopCallsPath, 67, dir.path() + "/reports/calls/top.bbs");
  SetText(file, at::kBbsDir, 67, dir.path() + "/bbs/main");  // gets its backslash before the check
  WriteConfig(file);
  EditorRun run(dir);
  run.events.Type("y").Type("y");
  run.events.Check([&] {
    // The caption is 19 characters: the dialog is 69 wide, centred.
    EXPECT_NE(run.Row(9).find(" Invalid Name or Name\\Path. Please Correct. "), std::string::npos);
    EXPECT_EQ(run.Row(11).substr(5, 21), "\xBA Path\\Name Top calls");
    EXPECT_EQ(run.Row(13).substr(11, 40).find("Ok"), 4u);
  });
  run.events.Key(key::Alt('C'));
  run.events.Check(
      [&] { EXPECT_NE(run.Row(11).find("Path for Makewild.dat"), std::string::npos); });
  run.events.Key(key::Alt('C'));
  SaveSequence(*run.app, run.state);
  EXPECT_TRUE(IsDirectory(dir.path() + "/reports/calls"));
  EXPECT_FALSE(dir.Exists("reports/calls/top.bbs"));
  EXPECT_TRUE(IsDirectory(dir.path() + "/bbs/main"));
  // Saved as typed (the check runs after the directories were completed).
  EXPECT_EQ(PathAt(Saved(), at::kBbsDir), dir.path() + "/bbs/main\\");
  EXPECT_TRUE(run.events.Empty());
}

TEST_F(CorrectionDialogTest, NoKeepsThePathAndOkTakesTheEditedText) {
  std::string file = base;
  SetText(file, at::kFileListPath, 67, dir.path() + "/missing/files.bbs");
  SetText(file, at::kBirthdayPath, 67, dir.path() + "/gone/birth.bbs");
  WriteConfig(file);
  dir.MakeDir("there");
  EditorRun run(dir);
  run.events.Type("y").Type("y");
  run.events.Key(key::kEsc);  // FileListPath stays as it is
  run.events.Check([&] {
    // "Path\Name Birthday Bull" is 23 characters: the dialog is 73 wide.
    EXPECT_EQ(run.Row(9).substr(3, 1), "\xC9");
    EXPECT_EQ(run.Row(9).substr(75, 1), "\xBB");
  });
  // Typing replaces the selected text; a wrong value brings the dialog back.
  run.events.Type(dir.path() + "/nowhere/b.bbs").Key(key::kEnter);
  run.events.Check([&] { EXPECT_NE(run.Row(11).find("Birthday Bull"), std::string::npos); });
  run.events.Type(dir.path() + "/there/b.bbs").Key(key::kEnter);
  SaveSequence(*run.app, run.state);
  EXPECT_EQ(PathAt(Saved(), at::kFileListPath), dir.path() + "/missing/files.bbs");
  EXPECT_EQ(PathAt(Saved(), at::kBirthdayPath), dir.path() + "/there/b.bbs");
  EXPECT_FALSE(dir.Exists("missing"));
  EXPECT_TRUE(run.events.Empty());
}

TEST_F(CorrectionDialogTest, EmptyPathAndNameFieldsAreAskedFor) {
  std::string file = base;
  SetText(file, at::kTopUpDnPath, 67, "");
  SetText(file, at::kBirthdayPath, 67, "");
  WriteConfig(file);
  EditorRun run(dir);
  run.events.Type("y").Type("y");
  // An empty name is asked for like a missing directory: Ok on it again
  // brings the dialog back, No goes on, a name is taken.
  run.events.Check([&] { EXPECT_TRUE(run.Shows("\xBA Path\\Name Top ul/dl")); });
  run.events.Key(key::kEnter);
  run.events.Check([&] { EXPECT_TRUE(run.Shows("\xBA Path\\Name Top ul/dl")); });
  run.events.Key(key::kEsc);
  run.events.Check([&] { EXPECT_TRUE(run.Shows("\xBA Path\\Name Birthday Bull")); });
  run.events.Type("BIRTH.BBS").Key(key::kEnter);
  SaveSequence(*run.app, run.state);
  EXPECT_TRUE(run.events.Empty());
  EXPECT_EQ(PathAt(Saved(), at::kTopUpDnPath), "");
  EXPECT_EQ(PathAt(Saved(), at::kBirthdayPath), "BIRTH.BBS");
}

TEST_F(CorrectionDialogTest, DecliningTheCheckTestsNothing) {
  std::string file = base;
  SetText(file, at::kFileListPath, 67, dir.path() + "/missing/files.bbs");
  WriteConfig(file);
  EditorRun run(dir);
  run.events.Type("y").Key(key::kEnter);
  SaveSequence(*run.app, run.state);
  EXPECT_TRUE(run.events.Empty());
  EXPECT_EQ(PathAt(Saved(), at::kFileListPath), dir.path() + "/missing/files.bbs");
}

}  // namespace
}  // namespace vornix
