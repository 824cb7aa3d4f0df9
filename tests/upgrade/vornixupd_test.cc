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
#include "common/text.h"
#include "old_config_fixture.h"
#include "platform/config_file.h"
#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

using testing::OldFile;
using testing::ProgramResult;
using testing::RunProgram;
using testing::TempDir;

// VORNIX_BIN_DIR has to be a string literal, because the compiler joins it to its neighbours. The
// usage line is thus expected to show the program's path under that directory, not the working
// directory of the run.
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

// The four sizes are those of the record layouts, not of the files at hand, so the same text is
// expected after a run with 16 nodes and one with 4.
std::string Closing() {
  return "   Conversion finished.  You're all set.\n"
         "   Thank you for Using Vornix - a product of Brellan BBS!\n"
         "Size of Cfg is 2108\n"
         "Size of NewCfg is 2497\n"
         "Size of Data is 220\n"
         "Size of Desc is 1200\n"
         "New settings of 4.1 left empty: Path\\Name for Birthdays, Path\\Name of BarChart; "
         "set them with vornixcfg (Setup, Paths, F5).\n";
}

// Every entry of a directory tree with its contents, to show that nothing changed.
std::map<std::string, std::string> Snapshot(const TempDir& dir) {
  // Sorted by relative path, so the order in which the directory is walked cannot make two
  // snapshots differ.
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
    std::string rel = std::filesystem::relative(e.path(), dir.path()).string();
    // Directories get a marker instead of contents, so that one added or removed shows up in a
    // comparison even when it is empty.
    files[rel] = e.is_regular_file() ? dir.Read(rel) : "<dir>";
  }
  return files;
}

TEST(VornixUpdTest, ConvertsVersion450WithSixteenNodesAndKeepsTheOldFile) {
  TempDir dir;
  OldFile old(450, 16);
  dir.Write("VORNIXNT.CFG", old.Bytes());

  // Run without an argument, the program takes VORNIXNT.CFG from its working directory.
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
  // Checked against a literal, apart from DateLines(): node 2 holds -1, which would print as
  // 4294967295 if the stamp were read as unsigned.
  EXPECT_NE(r.out.find("Date Num is: -1\n"), std::string::npos);
  EXPECT_EQ(dir.Read("VORNIXNT.OLD"), old.Bytes());
  std::string fresh = dir.Read("VORNIXNT.CFG");
  // 2497 + 1200 + 3520 = 7217 bytes, 389 more than the old file's 6828. The whole growth is in the
  // main record; search data and nodes are carried over byte for byte.
  EXPECT_EQ(fresh.size(), 2497u + 1200u + 16u * 220u);
  EXPECT_EQ(fresh, old.Converted());
  EXPECT_FALSE(dir.Exists("vornixnt.tmp"));

  // A second run finds the backup and refuses before it looks at the file.
  auto before = Snapshot(dir);
  r = RunProgram("vornixupd", {}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  // The order of the checks shows in the output: there is no "Reading in" line, and the file,
  // which now holds version 1034, does not draw the "already a v4.1" text.
  EXPECT_EQ(r.out,
            "  VORNIXNT.OLD exists already.  Please back this file up or remove it\n"
            "before running this update.\n" +
                Usage());
  EXPECT_EQ(Snapshot(dir), before);
}

// Ends in one newline where the invalid-file text ends in two. As Usage() begins with a newline,
// one blank line follows this text and two follow the other.
constexpr const char* kAlready =
    "Hey.  I am already a v4.1 config file.  Quit trying to upgrade\n"
    "me twice.  I wouldn't work very well!!\n";

TEST(VornixUpdTest, VersionsAtTheEdgesOfTheOldRange) {
  struct Case {
    uint16_t version;
    std::string refusal;  // empty: converted
  };
  // Each range is tried at both ends and just outside: 400 to 500 is converted, 1034 to 1279 is
  // refused as already new, and 399, 501, 1033 and 1280 fall to the invalid-file text.
  const Case cases[] = {
      {400, ""},
      {500, ""},
      {399, "Invalid Config File!!!!\n\n"},
      {501, "Invalid Config File!!!!\n\n"},
      {0, "Invalid Config File!!!!\n\n"},
      {1033, "Invalid Config File!!!!\n\n"},
      {1280, "Invalid Config File!!!!\n\n"},
      // Every version vornixcfg takes for the current layout is one.
      {1034, kAlready},
      {1035, kAlready},
      {1279, kAlready},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TempDir dir;
    OldFile old(c.version, 2);
    dir.Write("VORNIXNT.CFG", old.Bytes());
    auto before = Snapshot(dir);
    // Typed in lower case on purpose: the file is still found, and the messages show the name in
    // upper case.
    ProgramResult r = RunProgram("vornixupd", {"vornixnt.cfg"}, dir.path());
    if (c.refusal.empty()) {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(dir.Read("VORNIXNT.CFG"), old.Converted());
      EXPECT_EQ(dir.Read("VORNIXNT.OLD"), old.Bytes());
    } else {
      EXPECT_EQ(r.exitCode, 1);
      // The version is known only once the file is read, so the "Reading in" line comes before the
      // refusal.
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
  // Of these, just the missing file gets as far as the "Reading in" line. "/?" leaves standard
  // error empty, yet exits with 1 like the rest.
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
    // A file that would convert under a proper name, so its name is all that can be wrong with it.
    // VORNIXNT.CFG is there too, so that a run which fell back to the default name would show in
    // the snapshot.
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

// With no dot in the name the last three characters are still the ones replaced: "mycfg" keeps
// "my" and becomes "myOLD".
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
  // Needs a host file system that tells case apart; there it shows that the upper-cased name of
  // the messages was not used to create a file.
  EXPECT_FALSE(dir.Exists("MYCFG"));
}

// The new file takes exactly the old one's name, whatever the case typed.
TEST(VornixUpdTest, TheNewFileTakesTheOldOnesSpelling) {
  OldFile old(450, 2);
  struct Case {
    const char* file;  // on the host
    const char* typed;
    const char* backup;
  };
  // The kept part of the backup's name has the spelling found on the host, while OLD itself is in
  // upper case: Main.Cfg typed as MAIN.CFG gives Main.OLD.
  const Case cases[] = {
      {"bbs/test.cfg", "BBS\\TEST.CFG", "bbs/test.OLD"},
      {"Main.Cfg", "MAIN.CFG", "Main.OLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    // Made for the second case as well, where it stays empty, so that one count of three entries
    // holds for both.
    dir.MakeDir("bbs");
    dir.Write(c.file, old.Bytes());
    ProgramResult r = RunProgram("vornixupd", {c.typed}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(dir.Read(c.file), old.Converted());
    EXPECT_EQ(dir.Read(c.backup), old.Bytes());
    // The count rules out a leftover temporary file and a second file under the typed spelling.
    EXPECT_EQ(Snapshot(dir).size(), 3u);  // bbs, the new file and the backup
  }
}

// Where the new file's name would be taken for another file that differs
// only in letter case in the old file's directory, the upgrade is refused
// before anything changes.
TEST(VornixUpdTest, ANameTakenInAnotherCaseIsRefusedBeforeAnythingChanges) {
  struct Case {
    const char* dir;
    const char* typed;
    const char* where;
  };
  const Case cases[] = {{"", "test.cfg", "the current directory"},
                        {"bbs/", "bbs\\test.cfg", "bbs\\"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    dir.MakeDir("bbs");
    OldFile old(450, 2);
    // Also a convertible file, so the refusal can come only from the clash of names. Its version
    // and node count differ from the first file's, so a mix-up of the two would change the
    // snapshot.
    OldFile other(460, 3);
    dir.Write(std::string(c.dir) + "test.cfg", old.Bytes());
    dir.Write(std::string(c.dir) + "TEST.CFG", other.Bytes());
    auto before = Snapshot(dir);
    ProgramResult r = RunProgram("vornixupd", {c.typed}, dir.path());
    // A code of its own, unlike the 1 of the usage refusals and the 75 for a file in use.
    EXPECT_EQ(r.exitCode, 78);
    EXPECT_EQ(r.err, "The new configuration file test.cfg would be taken for TEST.CFG in " +
                         std::string(c.where) +
                         "; nothing was changed: rename or remove TEST.CFG first.\n");
    EXPECT_EQ(Snapshot(dir), before);
  }
}

// Run from elsewhere, the new file and the backup are made beside the old
// file, so that the board keeps its configuration where it looks for it; the
// backup that refuses a second run is looked for there too.
TEST(VornixUpdTest, ANameWithADirectoryIsUpgradedBesideTheOldFile) {
  struct Case {
    const char* name;
    std::string typed;  // empty: the host path
    const char* shown;
  };
  const Case cases[] = {{"a DOS name on drive C", "c:\\bbs\\main.cfg", "C:\\BBS\\MAIN.CFG"},
                        {"a host path", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.MakeDir("bbs");
    dir.MakeDir("run");
    OldFile old(450, 4);
    dir.Write("bbs/main.cfg", old.Bytes());
    // A decoy in the working directory: a backup check made there instead of beside the old file
    // would refuse the first run.
    dir.Write("run/main.OLD", "a file of that name elsewhere is no backup of this one");
    // The host path depends on the temporary directory, which is made anew for each case, so the
    // table leaves it empty and it is filled in here.
    const std::string typed = c.typed.empty() ? dir / "bbs/main.cfg" : c.typed;
    const std::string shown = c.typed.empty() ? UpperCase(typed) : c.shown;
    // Maps drive C to the temporary directory, so that c:\bbs\main.cfg is the file written above
    // as bbs/main.cfg.
    const std::vector<std::string> drive = {"VORNIX_DRIVE_C=" + dir.path()};
    ProgramResult r = RunProgram("vornixupd", {typed}, dir / "run", drive);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Only the first name in the first "Rename" line carries the directory; the other lines show
    // short names, although the files lie in bbs and not in the working directory.
    EXPECT_EQ(r.out,
              "Reading in old config file: MAIN.CFG\n"
              "Writing new data to Vornixnt.tmp\n" +
                  old.DateLines() + "\nRename " + shown +
                  " to MAIN.OLD.\n"
                  "Rename Vornixnt.tmp to MAIN.CFG.\n" +
                  Closing());
    EXPECT_EQ(dir.Read("bbs/main.OLD"), old.Bytes());
    EXPECT_EQ(dir.Read("bbs/main.cfg"), old.Converted());
    EXPECT_EQ(Snapshot(dir).size(), 5u) << "bbs, run and their two files each";

    // The second run finds the backup beside the old file.
    const auto before = Snapshot(dir);
    r = RunProgram("vornixupd", {typed}, dir / "run", drive);
    EXPECT_EQ(r.exitCode, 1);
    // The first line is enough here; the full refusal with its usage screen is compared in the
    // sixteen-node test.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "  MAIN.OLD exists already.  Please back this file up or remove it");
    EXPECT_EQ(Snapshot(dir), before);
  }
}

// "ab" has no three characters to replace, so ".OLD" is appended. The name itself lacks CFG; the
// directory "cfg" in the typed path is what meets that requirement.
TEST(VornixUpdTest, ShortNameBelowThreeCharactersGetsOldExtension) {
  TempDir dir;
  dir.MakeDir("cfg");
  OldFile old(450, 1);
  dir.Write("cfg/ab", old.Bytes());
  ProgramResult r = RunProgram("vornixupd", {dir.path() + "/cfg/ab"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dir.Read("cfg/ab.OLD"), old.Bytes());
  EXPECT_EQ(dir.Read("cfg/ab"), old.Converted());
}

TEST(VornixUpdTest, OnlyWholeNodeRecordsAreCopied) {
  struct Case {
    const char* name;
    size_t tail;  // bytes behind the search-data block
    int nodes;    // whole records expected in the new file
  };
  // The node count is the tail divided by 220, rounded down: 320 bytes give one record and the
  // last 100 are dropped, while a tail of 1 gives none.
  const Case cases[] = {
      {"ends after the search data", 0, 0},
      {"one record and a partial one", 220 + 100, 1},
      {"a partial record only", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Two nodes supply 440 bytes, enough for the longest tail of 320; a larger tail in the table
    // would need more nodes, as substr() stops at the end without complaint.
    OldFile old(450, 2);
    std::string bytes = old.Bytes().substr(0, 2108 + 1200 + c.tail);
    dir.Write("VORNIXNT.CFG", bytes);
    ProgramResult r = RunProgram("vornixupd", {}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Cuts the fixture down to the whole records, so that Converted() and DateLines() below both
    // describe the expected result.
    old.nodes.resize(size_t(c.nodes));
    EXPECT_EQ(dir.Read("VORNIXNT.CFG"), old.Converted());
    // The backup is the old file renamed, so it keeps the partial record that the new file leaves
    // out.
    EXPECT_EQ(dir.Read("VORNIXNT.OLD"), bytes);
    EXPECT_NE(r.out.find("Writing new data to Vornixnt.tmp\n" + old.DateLines() + "\nRename"),
              std::string::npos);
  }
}

// The cut at 100 falls inside the third length-prefixed text, which starts at 96: its length byte
// and three characters come from the file, the rest are zeros. The absent search data becomes 1200
// zeros, and there are no nodes.
TEST(VornixUpdTest, ShortOldRecordReadsAsZerosBehindItsEnd) {
  TempDir dir;
  std::string bytes = OldFile(450, 0).record.substr(0, 100);
  dir.Write("VORNIXNT.CFG", bytes);
  ProgramResult r = RunProgram("vornixupd", {}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string padded = bytes + std::string(2108 - 100, '\0');
  EXPECT_EQ(dir.Read("VORNIXNT.CFG"), testing::ExpectedNewRecord(padded) + std::string(1200, '\0'));
}

// A full disk while the new file is written: the report says what happened
// and what to do, and nothing is left that the next run trips over.
TEST(VornixUpdTest, AFullDiskLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  // Eight nodes make the new file 2497 + 1200 + 1760 = 5457 bytes, past the limit of 4096 set
  // below. With one node it would be 3917 bytes and the run would finish.
  OldFile old(450, 8);
  dir.Write("VORNIXNT.CFG", old.Bytes());
  const auto before = Snapshot(dir);
  testing::RunLimits limits;
  limits.fileSizeLimit = 4096;
  ProgramResult r = testing::RunLimited("vornixupd", {}, dir.path(), limits);
  EXPECT_EQ(r.exitCode, 101);
  EXPECT_EQ(r.err,
            "Runtime error 101: disk write error: vornixnt.tmp\n"
            "  reason: file too large\n"
            "  hint: nothing was changed, VORNIXNT.CFG is the old file; make room on "
            "the disk and run vornixupd again\n");
  EXPECT_EQ(Snapshot(dir), before);
  // Run again without the limit, in the same directory: a backup left by the failed run would make
  // this one refuse.
  r = RunProgram("vornixupd", {}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dir.Read("VORNIXNT.CFG"), old.Converted());
}

TEST(VornixUpdTest, WhileAnotherProgramHoldsTheFileItIsRefusedAndNothingChanges) {
  TempDir dir;
  dir.Write("VORNIXNT.CFG", OldFile(450, 3).Bytes());
  const auto before = Snapshot(dir);
  // This test's process is the other program.
  ConfigFile holder = ConfigFile::Open(dir / "VORNIXNT.CFG", Access::kRead, ConfigLock::kExclusive);
  // The refusal names the holder as the kernel knows it, which can be shorter than the test
  // binary's file name, so the expected name is read from the same source.
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  ProgramResult r = RunProgram("vornixupd", {}, dir.path());
  EXPECT_EQ(r.exitCode, 75);
  // The refusal comes after the "Reading in" line and without the usage screen, as the command
  // line was in order.
  EXPECT_EQ(r.out, "Reading in old config file: VORNIXNT.CFG\n");
  EXPECT_EQ(r.err, "The configuration file VORNIXNT.CFG is in use by another program (" + name +
                       ", process " + std::to_string(getpid()) + "); nothing was changed.\n");
  EXPECT_EQ(Snapshot(dir), before);
  // Gives the lock up before the second run, which shows that the lock alone stood in the way.
  holder.Close();
  r = RunProgram("vornixupd", {}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
}  // namespace vornix
