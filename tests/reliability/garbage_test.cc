// Random bytes in place of each file vornix reads, and configurations of
// random bytes: every run ends in time, with no sanitizer finding, either
// complete (exit code 0), stopped with its one-line run-time error report, or
// refused (exit code 78) with the lines that say why.
// Nothing the run may not write changes: the configuration's head stays as
// it was and a trimmed log is kept whole as its backup.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "common/config_layout.h"
#include "common/config_record.h"
#include "tests/support/sample_bbs.h"

namespace vornix {
namespace {

using testing::LimitedResult;
using testing::SampleBbs;
using testing::Snapshot;

std::string RandomBytes(std::mt19937_64& random, size_t size) {
  std::string bytes(size, '\0');
  for (char& b : bytes) b = char(random());
  return bytes;
}

// Complete (exit code 65 when a selected node's record lies beyond the end
// of the configuration), stopped with "Runtime error N: ...: path" (and
// indented lines that say more) and exit code N, or refused before anything
// changed.
void ExpectCleanEnd(const LimitedResult& r) {
  ASSERT_FALSE(r.timedOut) << "the run hung";
  EXPECT_FALSE(testing::SanitizerReported(r.err)) << r.err;
  // The warnings of a run that goes on, which may come before a later stop.
  const std::string warningLines =
      "((Critical Error\\.  Config file not set up correctly!|Node [0-9]{3}: no log \\([^\n]*\\)|"
      "The speed table is empty [^\n]*|[^\n]*: not trimmed[^\n]*|Kept [^\n]*)\n)*";
  if (r.exitCode == 0 || r.exitCode == 65) {
    static const std::regex warnings(warningLines);
    EXPECT_TRUE(std::regex_match(r.err, warnings)) << r.err;
    return;
  }
  if (r.exitCode == 78) {
    static const std::regex refusal(
        "The configuration file VORNIXNT.CFG (is of version|holds) [^\n]*; nothing was "
        "changed\\.\n|([^\n]* (is empty|names a directory: [^\n]*|the directory [^\n]* "
        "(does not exist|is not writable)[^\n]*|is a file, not a directory)\n)+");
    EXPECT_TRUE(std::regex_match(r.err, refusal)) << r.err;
    return;
  }
  std::smatch m;
  static const std::regex report(warningLines +
                                 "Runtime error ([0-9]+): [a-z -]+: [^\n]*\n(  [^\n]*\n)*");
  ASSERT_TRUE(std::regex_match(r.err, m, report)) << "exit " << r.exitCode << ": " << r.err;
  EXPECT_EQ(r.exitCode, std::stoi(m[3].str()));
}

// The configuration's head never changes; the file grows at most to complete
// a last record cut short. Each log's text before the run is still there,
// under its own name or as its backup.
void ExpectNothingLost(const Snapshot& before, const Snapshot& after) {
  const std::string& was = before.at("VORNIXNT.CFG");
  const std::string& is = after.at("VORNIXNT.CFG");
  EXPECT_EQ(is.substr(0, 3697), was.substr(0, 3697));
  EXPECT_GE(is.size(), was.size());
  EXPECT_LT(is.size(), std::max<size_t>(was.size(), 3697) + 220);
  for (const char* log : {"Activity.001", "Activity.002"}) {
    std::string backup = std::string(log).replace(5, 3, "VRX");
    bool kept = (after.count(log) && after.at(log) == before.at(log)) ||
                (after.count(backup) && after.at(backup) == before.at(log));
    EXPECT_TRUE(kept) << log;
  }
}

TEST(Garbage, RandomBytesAsEachInputFile) {
  struct Input {
    const char* name;
    bool alwaysComplete;  // any bytes at all are a valid file of this kind
  };
  const Input inputs[] = {{"makewild.dat", false},
                          {"allusers.dat", true},
                          {"allfiles.dat", false},
                          {"FileArea.dat", false},
                          {"Activity.001", true}};
  const size_t sizes[] = {0, 1, 296, 870, 5000, 60000};
  std::mt19937_64 random(20261222);
  for (const Input& input : inputs) {
    for (size_t size : sizes) {
      SCOPED_TRACE(std::string(input.name) + ", " + std::to_string(size) + " bytes");
      SampleBbs bbs;
      bbs.dir.Write(input.name, RandomBytes(random, size));
      const Snapshot before = bbs.Take();
      LimitedResult r = bbs.RunVornix();
      ExpectCleanEnd(r);
      if (input.alwaysComplete) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
      }
      ExpectNothingLost(before, bbs.Take());
    }
  }
}

// Keeps a random path inside the test's directory: no separators and no
// drive, so it names a file (or the start of a file name) in the directory
// the run works in.
void KeepInside(Text<67>& path) {
  for (uint8_t& c : path.Chars) {
    if (c == '/' || c == '\\' || c == ':') c = '_';
  }
}

TEST(Garbage, ConfigurationOfRandomBytes) {
  const size_t sizes[] = {0, 2496, 2497, 3697, 3697 + 220 * 2, 3697 + 220 * 255 + 7};
  std::mt19937_64 random(4101034);
  for (bool pointedAtTheBbs : {false, true}) {
    for (size_t size : sizes) {
      for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE((pointedAtTheBbs ? "BbsDir kept, " : "") + std::to_string(size) +
                     " bytes, round " + std::to_string(round));
        SampleBbs bbs;
        std::string bytes = RandomBytes(random, size);
        if (size >= 2497) {
          ConfigRecord c = ConfigRecord::Decode(
              std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), 2497));
          for (Text<67>* path :
               {&c.FileListPath, &c.TopUpDnPath, &c.TopCallsPath, &c.NodeBulletinDir,
                &c.WhoYestPath, &c.TopFilesPath, &c.BarChartPath, &c.BirthdayPath, &c.BbsDir}) {
            KeepInside(*path);
          }
          for (uint8_t& ch : c.BulletinPrefix.Chars) {
            if (ch == '/' || ch == '\\' || ch == ':') ch = '_';
          }
          // With the real BBS directory and a version vornix reads the run
          // goes on past makewild.dat into the modules, with random flags,
          // tables and records; other versions are refused.
          if (pointedAtTheBbs) {
            c.BbsDir.Set(bbs.Root());
            c.Version = 1034;
          }
          auto record = c.Encode();
          bytes.replace(0, 2497, std::string(record.begin(), record.end()));
        } else if (pointedAtTheBbs) {
          continue;
        }
        bbs.dir.Write("VORNIXNT.CFG", bytes);
        const Snapshot before = bbs.Take();
        LimitedResult r = bbs.RunVornix();
        ExpectCleanEnd(r);
        if (size < 2497 ||
            !IsAcceptedVersion(uint16_t(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8))) {
          EXPECT_EQ(r.exitCode, 78);
        }
        ExpectNothingLost(before, bbs.Take());
      }
    }
  }
}

}  // namespace
}  // namespace vornix
