// build/vornix end to end in plain mode (stdout is a file): exit codes,
// stdout and stderr exactly, and no escape sequence anywhere.
#include <gtest/gtest.h>

#include "tests/support/bbs_fixture.h"

namespace vornix {
namespace {

using testing::BbsFixture;
using testing::RunProgram;

const std::string kClosing = "\n   Thank you for Using Vornix - a product of Brellan BBS!\n";

std::string UsageText() {
  return std::string("\nVornix v4.1 - BBS Bulletin Generator - by Brellan BBS\n") +
         "   Help and updates: see the README shipped with Vornix.\n\n  Usage : " + VORNIX_BIN_DIR +
         "/vornix [config.cfg]\n\n\n";
}

class VornixTest : public ::testing::Test {
 protected:
  testing::ProgramResult Vornix(const std::vector<std::string>& args) {
    testing::ProgramResult r = RunProgram("vornix", args, bbs.dir.path());
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    return r;
  }
  BbsFixture bbs;
};

TEST_F(VornixTest, RefusalsShowTheUsageScreenAndExitWithOne) {
  bbs.WriteMakewild();
  bbs.WriteConfig();
  bbs.dir.Write("notes.txt", "not a configuration");
  const std::vector<std::vector<std::string>> refused = {
      {"/?"},     {"missing.cfg"}, {"notes.txt"}, {"VORNIXNT.CFG", "/X"}, {"a.cfg", "VORNIXNT.CFG"},
      {"/F=abc"}, {"/F=0"},        {"/F=1000"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args[0]);
    testing::ProgramResult r = Vornix(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, UsageText());
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(VornixTest, NoConfigurationInTheCurrentDirectory) {
  testing::ProgramResult r = Vornix({});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, UsageText());
}

TEST_F(VornixTest, AShortConfigurationStopsWithDiskReadError) {
  bbs.WriteMakewild();
  bbs.WriteConfig("VORNIXNT.CFG", 2496);
  testing::ProgramResult r = Vornix({});
  EXPECT_EQ(r.exitCode, 100);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "Runtime error 100: disk read error: VORNIXNT.CFG\n"
            "  reason: file is shorter than its record: 2497 bytes at offset 0, the file ends at "
            "2496\n");
}

TEST_F(VornixTest, AMissingMakewildStopsWithFileNotFound) {
  bbs.WriteConfig();
  testing::ProgramResult r = Vornix({});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Runtime error 2: file not found: " + (bbs.dir / "bbs/makewild.dat") + "\n");
}

TEST_F(VornixTest, EverythingOffIsACompleteRun) {
  bbs.WriteMakewild();
  bbs.WriteConfig("vornixnt.cfg");  // found whatever its letter case
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"/X"}, {"/T"}, {"VORNIXNT.CFG"}, {bbs.dir / "vornixnt.cfg"}}) {
    SCOPED_TRACE(args.empty() ? "no arguments" : args[0]);
    testing::ProgramResult r = Vornix(args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kClosing);
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(VornixTest, ModuleFailureIsReportedWithItsNumber) {
  // The user module finds no allusers.dat.
  bbs.config.TopUpDn = 1;
  bbs.WriteMakewild();
  bbs.WriteConfig();
  testing::ProgramResult r = Vornix({});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.exitCode, 1);
  EXPECT_EQ(r.err.rfind("Runtime error ", 0), 0u) << r.err;
  EXPECT_EQ(r.out.find("Thank you"), std::string::npos);
}

}  // namespace
}  // namespace vornix
