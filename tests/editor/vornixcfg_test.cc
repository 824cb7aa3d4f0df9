// vornixcfg end to end without a terminal: the command line, the usage text,
// the file checks, and the refusal to go on without a terminal.
#include <gtest/gtest.h>

#include "config_fixture.h"

namespace vornix {
namespace {

using testing::ConfigBytes;
using testing::ProgramResult;
using testing::RunProgram;
using testing::TempDir;

// The tests compare the whole output, so the usage line must carry the full path below
// VORNIX_BIN_DIR and not the bare program name.
std::string Usage() {
  const std::string exe = std::string(VORNIX_BIN_DIR) + "/vornixcfg";
  return "\nVornix v4.1 - Configuration Editor - by Brellan BBS\n" + std::string(14, ' ') +
         "Help and updates: see the README shipped with Vornix.\n\n  Usage : " + exe +
         " [config.cfg]\n\n\n";
}

TEST(VornixcfgTest, RefusedCommandLinesShowTheUsage) {
  TempDir dir;
  // The file exists and carries 1034, a number the last test gets past the file check with, so
  // only the name can be the reason for the refusal.
  dir.Write("config.dat", ConfigBytes(1034, 3697));
  // After the screen, a line on standard error says what was refused; "/?"
  // asked for the screen.
  struct Case {
    std::vector<std::string> args;
    std::string refused;
  } cases[] = {
      {{"/?"}, ""},
      {{"a.cfg", "b.cfg"}, "more than one argument: a.cfg b.cfg"},
      {{"config.dat"}, "the configuration file's name must contain CFG: config.dat"},
      {{"-x"}, "unknown option -x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ProgramResult r = RunProgram("vornixcfg", c.args, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, Usage());
    // An empty refused means standard error must stay empty. Otherwise "-x" gives "vornixcfg:
    // unknown option -x; see vornixcfg --help".
    EXPECT_EQ(r.err,
              c.refused.empty() ? "" : "vornixcfg: " + c.refused + "; see vornixcfg --help\n");
  }
}

TEST(VornixcfgTest, InvalidFilesAreNamedAndRefused) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string shown;
  };
  dir.Write("old.cfg", ConfigBytes(450, 3697));
  // 1033 and 1280 lie just outside the accepted numbers: the last test gets past this check with
  // 1034 and 1279.
  dir.Write("v1033.cfg", ConfigBytes(1033, 3697));
  dir.Write("v1280.cfg", ConfigBytes(1280, 3697));
  // Without an argument the program looks for VORNIXNT.CFG, which is not written here. NODES.DAT
  // gets past the name check, unlike config.dat above, because its directory holds CFG.
  for (const Case& c :
       {Case{{}, "VORNIXNT.CFG"}, Case{{"old.cfg"}, "OLD.CFG"}, Case{{"v1033.cfg"}, "V1033.CFG"},
        Case{{"v1280.cfg"}, "V1280.CFG"}, Case{{"C:\\CFG\\NODES.DAT"}, "C:\\CFG\\NODES.DAT"}}) {
    SCOPED_TRACE(c.shown);
    ProgramResult r = RunProgram("vornixcfg", c.args, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "File " + c.shown + " does not exist or is invalid Cfg file.\n\n" + Usage());
  }
}

TEST(VornixcfgTest, WithoutATerminalItSaysSoAndWritesNothing) {
  TempDir dir;
  const std::string file = ConfigBytes(1034, 2);
  dir.Write("my.cfg", file);
  dir.Write("VORNIXNT.CFG", ConfigBytes(1279, 5000));
  // The first element spells out its type so that {} can stand for an empty argument list, the run
  // on VORNIXNT.CFG.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"my.cfg"}, {}}) {
    ProgramResult r = RunProgram("vornixcfg", args, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "vornixcfg: needs a terminal on standard input and output; nothing was changed.\n");
  }
  EXPECT_EQ(dir.Read("my.cfg"), file);
  EXPECT_EQ(dir.Read("VORNIXNT.CFG"), ConfigBytes(1279, 5000));
}

}  // namespace
}  // namespace vornix
