// What every program of the system answers as a Linux program: --help on
// standard output with exit code 0, naming its manual page; --version as
// "program (Vornix) version"; and vornixsample makes no directory out of an
// option it does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

using testing::ProgramResult;
using testing::RunProgram;
using testing::TempDir;

const char* const kPrograms[] = {"vornix", "vornixcfg", "vornixupd", "vornixsample", "vornixview"};

TEST(ConventionsTest, EveryProgramAnswersHelpAndVersion) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    TempDir dir;
    ProgramResult help = RunProgram(program, {"--help"}, dir.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: " + std::string(program) + " ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find(std::string(program) + " --help | --version\n"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("\nSee man " + std::string(program) + ".\n"), std::string::npos)
        << help.out;

    ProgramResult version = RunProgram(program, {"--version"}, dir.path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, std::string(program) + " (Vornix) " + VORNIX_VERSION + "\n");
    // Nothing was written where they ran.
    EXPECT_FALSE(dir.Exists("VORNIXNT.CFG"));
  }
}

// The DOS programs' help lists their DOS options too.
TEST(ConventionsTest, TheDosProgramsHelpListsTheirUsageRequest) {
  for (const char* program : {"vornix", "vornixcfg", "vornixupd"}) {
    SCOPED_TRACE(program);
    TempDir dir;
    ProgramResult help = RunProgram(program, {"--help"}, dir.path());
    EXPECT_NE(help.out.find(std::string(program) + " /?\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("[config.cfg]"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Exit codes:"), std::string::npos) << help.out;
  }
}

TEST(ConventionsTest, VornixsampleRefusesWhatIsNoDirectoryName) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-V"}, {"-"}, {"/?"}, {"-x", "dir"}, {"dir", "-nodes", "3"}}) {
    SCOPED_TRACE(args[0]);
    TempDir dir;
    ProgramResult r = RunProgram("vornixsample", args, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: vornixsample DIR"), std::string::npos) << r.err;
    EXPECT_FALSE(dir.Exists(args[0]));
    EXPECT_FALSE(dir.Exists("dir"));
  }
  // After "--" a name that starts with "-" is a directory.
  TempDir dir;
  ProgramResult r = RunProgram("vornixsample", {"--users", "3", "--", "-odd"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(dir.Exists("-odd/VORNIXNT.CFG"));
}

}  // namespace
}  // namespace vornix
