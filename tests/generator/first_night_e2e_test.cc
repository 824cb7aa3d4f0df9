// The first night of a new sysop on a board laid out as a real install: a
// DOSBox C: drive mapped with VORNIX_DRIVE_C, a configuration of version 4.0
// naming C:\BBS\..., vornixupd run from the home directory, vornix --check,
// the first run from the BBS directory and a second run the next day.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/config_layout.h"
#include "common/config_record.h"
#include "common/exit_codes.h"
#include "common/node_stats.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

using testing::ProgramResult;
using testing::RunProgram;
using testing::TempDir;

// A length-prefixed text of the given capacity at p.
void PutText(uint8_t* p, std::string_view text, size_t capacity) {
  const size_t n = std::min(text.size(), capacity);
  p[0] = uint8_t(n);
  std::memcpy(p + 1, text.data(), n);
}

// The version 4.0 main record of what a 4.1 record holds, written out from
// the old layout's table: flags, names to exclude, selections, the prefix
// and the seven paths of that layout.
std::string OldRecordOf(const ConfigRecord& c) {
  std::string r(2108, '\0');
  auto* p = reinterpret_cast<uint8_t*>(r.data());
  PutU16(p, 450);
  const uint8_t flags[] = {c.FileLister,         c.TopFiles,        c.TopUpDn,
                           c.TopCallers,         c.ScanActivityLog, c.CombinedLog,
                           c.WhoCalledYesterday, c.DirectVideo};
  std::memcpy(p + 2, flags, sizeof flags);
  for (size_t i = 0; i < 10; ++i) PutText(p + 44 + 26 * i, c.ExcludeNames[i].str(), 25);
  std::memcpy(p + 304, c.NodesToProcess.data(), 255);
  std::memcpy(p + 559, c.AreasToProcess.data(), 999);
  PutText(p + 1558, c.BulletinPrefix.str(), 5);
  PutText(p + 1564, c.FileListPath.str(), 67);
  PutText(p + 1632, c.TopUpDnPath.str(), 67);
  PutText(p + 1700, c.TopCallsPath.str(), 67);
  PutText(p + 1768, c.NodeBulletinDir.str(), 67);
  PutText(p + 1836, c.WhoYestPath.str(), 67);
  PutText(p + 1904, c.TopFilesPath.str(), 67);
  PutText(p + 1972, c.BbsDir.str(), 67);
  return r;
}

// host path inside the board's directory → the same file as C:\BBS\... names it
std::string DosName(const std::string& host, const std::string& bbsDir) {
  std::string rest = host.substr(bbsDir.size());
  for (char& ch : rest)
    if (ch == '/') ch = '\\';
  return "C:\\BBS\\" + rest;
}

class FirstNightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::FakeClockLibrary().empty()) GTEST_SKIP() << "libfaketime is not installed";
    drive = root / "c";
    bbsDir = drive + "/BBS/";
    home = root / "home";
    root.MakeDir("c");
    root.MakeDir("home");
  }

  ProgramResult Run(const std::string& program, const std::vector<std::string>& args,
                    const std::string& cwd, const DateTime& at) {
    std::vector<std::string> env = testing::FakeClockEnv(at);
    env.push_back("VORNIX_DRIVE_C=" + drive);
    return RunProgram(program, args, cwd, env);
  }

  // The sample board, its configuration turned back into the 4.0 layout
  // with DOS paths, as a board of the old version would have it.
  void MakeOldBoard(const DateTime& at) {
    ProgramResult made =
        Run("vornixsample",
            {drive + "/BBS", "--nodes", "2", "--users", "30", "--files", "40", "--areas", "2",
             "--days", "3", "--calls-per-node", "12", "--now", "2026-12-20 23:00"},
            home, at);
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const std::string cfg = ReadFile(bbsDir + "VORNIXNT.CFG");
    ConfigRecord c =
        ConfigRecord::Decode({reinterpret_cast<const uint8_t*>(cfg.data()), kConfigRecordSize});
    for (PathText* path : {&c.FileListPath, &c.TopUpDnPath, &c.TopCallsPath, &c.NodeBulletinDir,
                           &c.WhoYestPath, &c.TopFilesPath, &c.BbsDir})
      path->Set(DosName(path->str(), bbsDir));
    std::string old = OldRecordOf(c) + cfg.substr(kConfigRecordSize);
    WriteFile(bbsDir + "VORNIXNT.CFG", old);
    // makewild.dat: the file and user data directories as DOS paths too.
    std::string setup = ReadFile(bbsDir + "makewild.dat");
    auto* p = reinterpret_cast<uint8_t*>(setup.data());
    PutText(p + 95, "C:\\BBS\\", 67);
    PutText(p + 163, "C:\\BBS\\", 67);
    WriteFile(bbsDir + "makewild.dat", setup);
  }

  std::string ReadFile(const std::string& path) const {
    return root.Read(path.substr(root.path().size() + 1));
  }
  void WriteFile(const std::string& path, const std::string& bytes) const {
    root.Write(path.substr(root.path().size() + 1), bytes);
  }
  int64_t CallsCounted(int node) const {
    const std::string cfg = ReadFile(bbsDir + "VORNIXNT.CFG");
    const size_t at = size_t(NodeStatsOffset(node));
    NodeStats s =
        NodeStats::Decode({reinterpret_cast<const uint8_t*>(cfg.data()) + at, kNodeStatsSize});
    int64_t n = 0;
    for (int32_t c : s.BaudCalls) n += c;
    return n;
  }

  TempDir root;
  std::string drive, bbsDir, home;
};

TEST_F(FirstNightTest, UpgradeCheckAndTwoNightlyRuns) {
  MakeOldBoard({2026, 12, 20, 23, 30, 0});
  const std::string oldFile = ReadFile(bbsDir + "VORNIXNT.CFG");

  // The upgrade from the home directory leaves both files beside the old one.
  ProgramResult upd = Run("vornixupd", {"C:\\BBS\\VORNIXNT.CFG"}, home, {2026, 12, 20, 23, 40, 0});
  ASSERT_EQ(upd.exitCode, 0) << upd.out << upd.err;
  EXPECT_TRUE(std::filesystem::is_empty(home));
  EXPECT_EQ(ReadFile(bbsDir + "VORNIXNT.OLD"), oldFile);
  const std::string upgraded = ReadFile(bbsDir + "VORNIXNT.CFG");
  ASSERT_EQ(upgraded.size(), oldFile.size() - 2108 + 2497);
  EXPECT_EQ(GetU16(reinterpret_cast<const uint8_t*>(upgraded.data())), 1034);
  EXPECT_NE(upd.out.find("vornixcfg"), std::string::npos) << upd.out;
  EXPECT_FALSE(std::filesystem::exists(bbsDir + "vornixnt.tmp"));

  // The check from the BBS directory, as cron runs it after cd, finds nothing
  // that would stop a run: the bulletins the upgrade left without a path are
  // the ones whose functions are off.
  ProgramResult check = Run("vornix", {"--check"}, bbsDir, {2026, 12, 20, 23, 45, 0});
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("(empty): not written, Birthday Today is off"), std::string::npos)
      << check.out;

  // The first night: every call in the logs is counted, the bulletins are written.
  ProgramResult first = Run("vornix", {"--quiet"}, bbsDir, {2026, 12, 21, 4, 30, 0});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  EXPECT_EQ(first.out, "");
  const int64_t node1 = CallsCounted(1);
  EXPECT_GT(node1, 0);
  EXPECT_GT(CallsCounted(2), 0);
  for (const char* name : {"WHOYEST.BBS", "VRNIX001.BBS", "VRNIX002.BBS", "VRNIX000.BBS",
                           "TOPUPDN.BBS", "TOPCALLS.BBS", "FILES.LST", "TOP15.BBS"})
    EXPECT_TRUE(std::filesystem::exists(bbsDir + "bulletins/" + name)) << name;
  EXPECT_FALSE(std::filesystem::exists(bbsDir + "bulletins/BIRTHDAY.BBS"));

  // A caller on the next day; the second night counts that call alone and
  // lists its caller as yesterday's.
  const std::string log = ReadFile(bbsDir + "Activity.001");
  WriteFile(bbsDir + "Activity.001",
            log + std::string(80, '-') +
                "\r\n10:15 Night Owl [7] - Dosville at 2400 baud on 12/21/26\r\n   Logged off\r\n");
  ProgramResult second = Run("vornix", {"--quiet"}, bbsDir, {2026, 12, 22, 4, 30, 0});
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
  EXPECT_EQ(CallsCounted(1), node1 + 1);
  EXPECT_NE(ReadFile(bbsDir + "bulletins/WHOYEST.BBS").find("Night Owl"), std::string::npos);
}

}  // namespace
}  // namespace vornix
