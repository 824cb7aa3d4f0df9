// vornixupd end to end: conversions, refusals and renames in temporary directories.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "old_config_fixture.h"
#include "platform/config_file.h"
#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

using testing::OldFile;
using testing::ProgramResult;
using testing::RunProgram;
using testing::TempDir;

std::string Usage() {
  return "\n"
         "Vornix Config Update v4.1 - by Brellan BBS\n"
         "       This file updates v4.0 config file to v4.1 config file.\n"
         "   Help and updates: see the README shipped with Vornix.\n"
         "\n"
         "  Usage : " VORNIX_BIN_DIR
         "/vornixupd [config.cfg]\n"
         "\n\n";
}

std::string Closing() {
  return "   Conversion finished.  You're all set.\n"
         "   Thank you for Using Vornix - a product of Brellan BBS!\n"
         "Size of Cfg is 2108\n"
         "Size of NewCfg is 2497\n"
         "Size of Data is 220\n"
         "Size of Desc is 1200\n";
}

// Every entry of a directory tree with its contents, to show that nothing changed.
std::map<std::string, std::string> Snapshot(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
    std::string rel = std::filesystem::relative(e.path(), dir.path()).string();
    files[rel] = e.is_regular_file() ? dir.Read(rel) : "<dir>";
  }
  return files;
}

TEST(VornixUpdTest, ConvertsVersion450WithSixteenNodesAndKeepsTheOldFile) {
  TempDir dir;
  OldFile old(450, 16);
  dir.Write("VORNIXNT.CFG", old.Bytes());

  ProgramResult r = RunProgram("vornixupd", {}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Reading in old config file: VORNIXNT.CFG\n"
            "Writing new data to Vornixnt.tmp\n" +
                old.DateLines() +
                "\n"
                "Rename VORNIXNT.CFG to VORNIXNT.OLD.\n"
                "Rename Vornixnt.tmp to VORNIXNT.CFG.\n" +
                Closing());
  EXPECT_NE(r.out.find("Date Num is: -1\n"), std::string::npos);
  EXPECT_EQ(dir.Read("VORNIXNT.OLD"), old.Bytes());
  std::string fresh = dir.Read("VORNIXNT.CFG");
  EXPECT_EQ(fresh.size(), 2497u + 1200u + 16u * 220u);
  EXPECT_EQ(fresh, old.Converted());
  EXPECT_FALSE(dir.Exists("vornixnt.tmp"));

  // A second run finds the backup and refuses before it looks at the file.
  auto before = Snapshot(dir);
  r = RunProgram("vornixupd", {}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out,
            "  VORNIXNT.OLD exists already.  Please back this file up or remove it\n"
            "before running this update.\n" +
                Usage());
  EXPECT_EQ(Snapshot(dir), before);
}

TEST(VornixUpdTest, VersionsAtTheEdgesOfTheOldRange) {
  struct Case {
    uint16_t version;
    std::string refusal;  // empty: converted
  };
  const Case cases[] = {
      {400, ""},
      {500, ""},
      {399, "Invalid Config File!!!!\n\n"},
      {501, "Invalid Config File!!!!\n\n"},
      {0, "Invalid Config File!!!!\n\n"},
      {1034,
       "Hey.  I am already a v4.1 config file.  Quit trying to upgrade\n"
       "me twice.  I wouldn't work very well!!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TempDir dir;
    OldFile old(c.version, 2);
    dir.Write("VORNIXNT.CFG", old.Bytes());
    auto before = Snapshot(dir);
    ProgramResult r = RunProgram("vornixupd", {"vornixnt.cfg"}, dir.path());
    if (c.refusal.empty()) {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(dir.Read("VORNIXNT.CFG"), old.Converted());
      EXPECT_EQ(dir.Read("VORNIXNT.OLD"), old.Bytes());
    } else {
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.out, "Reading in old config file: VORNIXNT.CFG\n" + c.refusal + Usage());
      EXPECT_EQ(Snapshot(dir), before);
    }
  }
}

TEST(VornixUpdTest, CommandLineRefusalsShowTheUsageScreenAndTouchNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string before;   // lines ahead of the usage screen
    std::string refused;  // the line on standard error after it
  };
  const Case cases[] = {
      {{"/?"}, "", ""},
      {{"VORNIXNT.CFG", "OTHER.CFG"}, "", "more than one argument: VORNIXNT.CFG OTHER.CFG"},
      {{"vornixnt.dat"}, "", "the configuration file's name must contain CFG: vornixnt.dat"},
      {{"--bogus"}, "", "unknown option --bogus"},
      {{"MISSING.CFG"},
       "Reading in old config file: MISSING.CFG\n",
       "the configuration file MISSING.CFG is not there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    TempDir dir;
    dir.Write("VORNIXNT.CFG", OldFile(450, 1).Bytes());
    dir.Write("vornixnt.dat", OldFile(450, 1).Bytes());
    auto before = Snapshot(dir);
    ProgramResult r = RunProgram("vornixupd", c.args, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, c.before + Usage());
    EXPECT_EQ(r.err,
              c.refused.empty() ? "" : "vornixupd: " + c.refused + "; see vornixupd --help\n");
    EXPECT_EQ(Snapshot(dir), before);
  }
}

TEST(VornixUpdTest, NameWithoutExtensionGetsOldInItsLastThreePlaces) {
  TempDir dir;
  OldFile old(450, 3);
  dir.Write("mycfg", old.Bytes());
  ProgramResult r = RunProgram("vornixupd", {"mycfg"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The lines show the names upper-cased; the files keep their spelling.
  EXPECT_NE(r.out.find("Rename MYCFG to MYOLD.\nRename Vornixnt.tmp to MYCFG.\n"),
            std::string::npos);
  EXPECT_EQ(dir.Read("myOLD"), old.Bytes());
  EXPECT_EQ(dir.Read("mycfg"), old.Converted());
  EXPECT_FALSE(dir.Exists("MYCFG"));
}

// The name typed is the file converted (test.cfg, not TEST.CFG beside it);
// the new file takes exactly the old one's name, whatever the case typed.
TEST(VornixUpdTest, TheFileIsTheOneNamedAsTyped) {
  TempDir dir;
  OldFile old(450, 2);
  OldFile other(460, 3);
  dir.MakeDir("bbs");
  dir.Write("bbs/test.cfg", old.Bytes());
  dir.Write("bbs/TEST.CFG", other.Bytes());
  ProgramResult r = RunProgram("vornixupd", {"bbs\\test.cfg"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Rename BBS\\TEST.CFG to TEST.OLD.\nRename Vornixnt.tmp to TEST.CFG.\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir.Read("test.cfg"), old.Converted());
  EXPECT_EQ(dir.Read("test.OLD"), old.Bytes());
  EXPECT_EQ(dir.Read("bbs/TEST.CFG"), other.Bytes());
  EXPECT_FALSE(dir.Exists("bbs/test.cfg"));

  TempDir mixed;
  mixed.Write("Main.Cfg", old.Bytes());
  r = RunProgram("vornixupd", {"MAIN.CFG"}, mixed.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(mixed.Read("Main.Cfg"), old.Converted());
  EXPECT_EQ(mixed.Read("Main.OLD"), old.Bytes());
}

// Where the new file's name would be taken for another file that differs
// only in letter case, the upgrade is refused before anything changes.
TEST(VornixUpdTest, ANameTakenInAnotherCaseIsRefusedBeforeAnythingChanges) {
  TempDir dir;
  OldFile old(450, 2);
  OldFile other(460, 3);
  dir.Write("test.cfg", old.Bytes());
  dir.Write("TEST.CFG", other.Bytes());
  auto before = Snapshot(dir);
  ProgramResult r = RunProgram("vornixupd", {"test.cfg"}, dir.path());
  EXPECT_EQ(r.exitCode, 78);
  EXPECT_EQ(r.err,
            "The new configuration file test.cfg would be taken for TEST.CFG in the current "
            "directory; nothing was changed: rename or remove TEST.CFG first.\n");
  EXPECT_EQ(Snapshot(dir), before);
}

TEST(VornixUpdTest, NameWithADirectoryEndsUpInTheCurrentDirectory) {
  TempDir dir;
  dir.MakeDir("bbs");
  dir.MakeDir("run");
  OldFile old(450, 4);
  dir.Write("bbs/main.cfg", old.Bytes());
  ProgramResult r =
      RunProgram("vornixupd", {"c:\\bbs\\main.cfg"}, dir / "run", {"VORNIX_DRIVE_C=" + dir.path()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "Reading in old config file: MAIN.CFG\n"
            "Writing new data to Vornixnt.tmp\n" +
                old.DateLines() +
                "\n"
                "Rename C:\\BBS\\MAIN.CFG to MAIN.OLD.\n"
                "Rename Vornixnt.tmp to MAIN.CFG.\n" +
                Closing());
  EXPECT_EQ(dir.Read("run/main.OLD"), old.Bytes());
  EXPECT_EQ(dir.Read("run/main.cfg"), old.Converted());
  EXPECT_TRUE(std::filesystem::is_empty(dir / "bbs"));
}

TEST(VornixUpdTest, ShortNameBelowThreeCharactersGetsOldExtension) {
  TempDir dir;
  dir.MakeDir("cfg");
  OldFile old(450, 1);
  dir.Write("cfg/ab", old.Bytes());
  ProgramResult r = RunProgram("vornixupd", {dir.path() + "/cfg/ab"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dir.Read("ab.OLD"), old.Bytes());
  EXPECT_EQ(dir.Read("ab"), old.Converted());
}

TEST(VornixUpdTest, OnlyWholeNodeRecordsAreCopied) {
  struct Case {
    const char* name;
    size_t tail;  // bytes behind the search-data block
    int nodes;    // whole records expected in the new file
  };
  const Case cases[] = {
      {"ends after the search data", 0, 0},
      {"one record and a partial one", 220 + 100, 1},
      {"a partial record only", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    OldFile old(450, 2);
    std::string bytes = old.Bytes().substr(0, 2108 + 1200 + c.tail);
    dir.Write("VORNIXNT.CFG", bytes);
    ProgramResult r = RunProgram("vornixupd", {}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    old.nodes.resize(size_t(c.nodes));
    EXPECT_EQ(dir.Read("VORNIXNT.CFG"), old.Converted());
    EXPECT_EQ(dir.Read("VORNIXNT.OLD"), bytes);
    EXPECT_NE(r.out.find("Writing new data to Vornixnt.tmp\n" + old.DateLines() + "\nRename"),
              std::string::npos);
  }
}

TEST(VornixUpdTest, ShortOldRecordReadsAsZerosBehindItsEnd) {
  TempDir dir;
  std::string bytes = OldFile(450, 0).record.substr(0, 100);
  dir.Write("VORNIXNT.CFG", bytes);
  ProgramResult r = RunProgram("vornixupd", {}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string padded = bytes + std::string(2108 - 100, '\0');
  EXPECT_EQ(dir.Read("VORNIXNT.CFG"), testing::ExpectedNewRecord(padded) + std::string(1200, '\0'));
}

TEST(VornixUpdTest, RenameOntoAnExistingFileStopsAndLosesNothing) {
  TempDir dir;
  dir.MakeDir("bbs");
  OldFile old(450, 2);
  dir.Write("bbs/MAIN.CFG", old.Bytes());
  dir.Write("MAIN.CFG", "someone else's file");
  ProgramResult r = RunProgram("vornixupd", {dir.path() + "/bbs/MAIN.CFG"}, dir.path());
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(r.err,
            "Runtime error 5: file access denied: MAIN.CFG\n"
            "  reason: exists already, and a rename never replaces\n");
  EXPECT_NE(r.out.find("Rename Vornixnt.tmp to MAIN.CFG.\n"), std::string::npos);
  EXPECT_EQ(r.out.find("Conversion finished"), std::string::npos);
  // The old file is under the backup name, the new one under the temporary name.
  EXPECT_EQ(dir.Read("MAIN.OLD"), old.Bytes());
  EXPECT_EQ(dir.Read("vornixnt.tmp"), old.Converted());
  EXPECT_EQ(dir.Read("MAIN.CFG"), "someone else's file");
  EXPECT_FALSE(dir.Exists("bbs/MAIN.CFG"));
}

TEST(VornixUpdTest, WhileAnotherProgramHoldsTheFileItIsRefusedAndNothingChanges) {
  TempDir dir;
  dir.Write("VORNIXNT.CFG", OldFile(450, 3).Bytes());
  const auto before = Snapshot(dir);
  // This test's process is the other program.
  ConfigFile holder = ConfigFile::Open(dir / "VORNIXNT.CFG", Access::kRead, ConfigLock::kExclusive);
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  ProgramResult r = RunProgram("vornixupd", {}, dir.path());
  EXPECT_EQ(r.exitCode, 75);
  EXPECT_EQ(r.out, "Reading in old config file: VORNIXNT.CFG\n");
  EXPECT_EQ(r.err, "The configuration file VORNIXNT.CFG is in use by another program (" + name +
                       ", process " + std::to_string(getpid()) + "); nothing was changed.\n");
  EXPECT_EQ(Snapshot(dir), before);
  holder.Close();
  r = RunProgram("vornixupd", {}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
}  // namespace vornix
