// Host names for DOS-style names: the spelling as written first, a
// case-insensitive match only when that is missing, and a refusal instead of
// a choice when several entries match that way.
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "common/exit_codes.h"
#include "platform/directory.h"
#include "platform/env.h"
#include "platform/file.h"
#include "platform/live_file.h"
#include "platform/text_writer.h"
#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

using testing::TempDir;

// The refusal's text, or nothing when the name resolves.
std::optional<std::string> Refusal(const std::function<void()>& op) {
  try {
    op();
  } catch (const AmbiguousNameError& e) {
    EXPECT_EQ(e.exitCode(), kExitBadConfig);
    return std::string(e.what());
  }
  return std::nullopt;
}

std::string Refused(const std::string& name, const std::string& matches) {
  return "The name " + name +
         " matches several entries that differ only in letter case: " + matches +
         "; none is picked: rename or remove all but one.";
}

TEST(HostNameTest, TheSpellingAsWrittenComesFirstThenTheOneCaseInsensitiveMatch) {
  struct Case {
    const char* what;
    std::vector<const char*> files;  // relative to the directory; a trailing "/" makes a directory
    const char* name;                // relative to the directory
    const char* found;               // relative; empty when the name is refused
    const char* matches;             // the refusal's list, relative, for a refused name
  };
  const Case cases[] = {
      {"as written, beside other spellings", {"test.cfg", "TEST.CFG"}, "test.cfg", "test.cfg", ""},
      {"as written in capitals", {"test.cfg", "TEST.CFG"}, "TEST.CFG", "TEST.CFG", ""},
      {"one other spelling", {"bbs/Activity.001"}, "BBS/ACTIVITY.001", "bbs/Activity.001", ""},
      {"two other spellings", {"a.dat", "A.Dat"}, "A.DAT", "", "A.Dat, a.dat"},
      {"two directories", {"Bbs/", "bbs/", "bbs/VORNIXNT.CFG"}, "BBS/VORNIXNT.CFG", "", "Bbs, bbs"},
      {"a directory as written, beside another",
       {"Bbs/", "bbs/VORNIXNT.CFG"},
       "bbs/vornixnt.cfg",
       "bbs/VORNIXNT.CFG",
       ""},
      {"a file and a directory", {"logs", "LOGS/"}, "Logs", "", "LOGS, logs"},
      {"below a missing directory", {"x.dat", "X.DAT"}, "new/x.dat", "new/x.dat", ""},
      {"nothing of that name", {"a.dat", "A.DAT"}, "b.dat", "b.dat", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (std::string f : c.files) {
      if (f.back() == '/') {
        dir.MakeDir(f);
      } else {
        if (f.find('/') != std::string::npos) dir.MakeDir(f.substr(0, f.rfind('/')));
        dir.Write(f, f);
      }
    }
    const std::string name = dir.path() + "\\" + c.name;
    std::string found;
    std::optional<std::string> refusal = Refusal([&] { found = HostPath(name); });
    if (*c.found) {
      EXPECT_FALSE(refusal) << *refusal;
      EXPECT_EQ(found, dir / c.found);
    } else {
      std::string matches;
      for (std::string_view rest = c.matches; !rest.empty();) {
        const size_t comma = rest.find(", ");
        matches += (matches.empty() ? "" : ", ") + (dir / rest.substr(0, comma));
        rest = comma == std::string_view::npos ? "" : rest.substr(comma + 2);
      }
      EXPECT_EQ(refusal, Refused(name, matches));
    }
  }
}

// Every operation on an ambiguous name refuses it before it touches anything:
// the existence tests too, so that no caller takes "not found" for an answer.
TEST(HostNameTest, EveryOperationRefusesAnAmbiguousNameAndChangesNothing) {
  TempDir dir;
  dir.Write("Who.Bbs", "first");
  dir.Write("WHO.bbs", "second");
  dir.Write("other.txt", "other");
  const std::string name = dir / "who.bbs";
  const std::vector<std::pair<const char*, std::function<void()>>> ops = {
      {"open", [&] { File::Open(name, Access::kRead); }},
      {"create", [&] { File::Create(name); }},
      {"text writer", [&] { TextWriter w(name); }},
      {"erase", [&] { EraseFile(name); }},
      {"rename from", [&] { RenameFile(name, dir / "moved.bbs"); }},
      {"rename onto", [&] { RenameFile(dir / "other.txt", name); }},
      {"find", [&] { FindEntry(name); }},
      {"exists", [&] { EntryExists(name); }},
      {"readable", [&] { CanOpenForReading(name); }},
      {"directory", [&] { IsDirectory(name); }},
  };
  for (const auto& [what, op] : ops) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Refusal(op), Refused(name, (dir / "WHO.bbs") + ", " + (dir / "Who.Bbs")));
    EXPECT_EQ(dir.Read("Who.Bbs"), "first");
    EXPECT_EQ(dir.Read("WHO.bbs"), "second");
    EXPECT_EQ(dir.Read("other.txt"), "other");
    EXPECT_FALSE(dir.Exists("moved.bbs"));
  }
}

// A new file replaces the one file of its name in another case, and the one
// spelled as written when there are several.
TEST(HostNameTest, CreateReplacesTheFileItNames) {
  TempDir dir;
  dir.Write("WHO.BBS", "upper");
  dir.Write("who.bbs", "lower");
  dir.Write("Top.Bbs", "mixed");
  WriteWholeFile(dir / "who.bbs", "new lower");
  WriteWholeFile(dir / "TOP.BBS", "new top");
  EXPECT_EQ(dir.Read("who.bbs"), "new lower");
  EXPECT_EQ(dir.Read("WHO.BBS"), "upper");
  EXPECT_EQ(dir.Read("Top.Bbs"), "new top");
  EXPECT_FALSE(dir.Exists("TOP.BBS"));
}

// A run's cache in the host Env: each directory is looked up once, so
// another program's renames go unseen while it is on; the program's own
// creations, renames and removals are seen at once, and nothing is kept once
// it ends.
TEST(PathCacheTest, DirectoriesAreLookedUpOnceAndTheProgramsOwnChangesAreSeen) {
  HostEnv env;
  TempDir dir;
  dir.MakeDir("bbs");
  dir.Write("bbs/Activity.001", "log");
  const std::string name = dir / "BBS/ACTIVITY.001";
  EXPECT_EQ(env.HostPath(name), dir / "bbs/Activity.001");
  {
    const CachedDirectories cache(env);
    EXPECT_EQ(env.HostPath(name), dir / "bbs/Activity.001");
    // Another program renames the directory: the cache still knows it.
    ASSERT_EQ(std::rename((dir / "bbs").c_str(), (dir / "Bbs").c_str()), 0);
    EXPECT_EQ(env.HostPath(name), dir / "bbs/ACTIVITY.001");
    ASSERT_EQ(std::rename((dir / "Bbs").c_str(), (dir / "bbs").c_str()), 0);

    struct Change {
      const char* what;
      std::function<void()> make;
      std::function<void()> undo;
      std::string found;  // env.HostPath(name) afterwards; empty when it is refused
    } changes[] = {
        {"renamed by the program", [&] { env.Rename(dir / "bbs", dir / "BBS.OLD"); },
         [&] { env.Rename(dir / "BBS.OLD", dir / "bbs"); }, dir / "BBS/ACTIVITY.001"},
        // Entries beside it in another spelling make the name ambiguous.
        {"a file created", [&] { env.CreateNew(dir / "BBs", false); },
         [&] { env.RemoveName(dir / "BBs"); }, ""},
        {"a file linked", [&] { env.LinkFile(dir / "bbs/Activity.001", dir / "bBS"); },
         [&] { env.RemoveName(dir / "bBS"); }, ""},
        {"a file renamed",
         [&] {
           dir.Write("other", "x");
           env.ReplaceName(dir / "other", dir / "Bbs");
         },
         [&] { env.Erase(dir / "Bbs"); }, ""},
    };
    for (const Change& c : changes) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(env.HostPath(name), dir / "bbs/Activity.001");  // remembered again
      c.make();
      std::optional<std::string> refusal;
      std::string found;
      try {
        found = env.HostPath(name);
      } catch (const AmbiguousNameError& e) {
        refusal = e.what();
      }
      if (c.found.empty())
        EXPECT_TRUE(refusal.has_value()) << found;
      else
        EXPECT_EQ(found, c.found);
      c.undo();
    }
    // A directory the program makes is found as soon as it is there.
    env.MakeDirectories(dir / "bbs/New/Deeper");
    EXPECT_EQ(env.HostPath(dir / "BBS/NEW/DEEPER/X"), dir / "bbs/New/Deeper/X");
    env.Rename(dir / "bbs/New", dir / "bbs/Old");
    EXPECT_EQ(env.HostPath(dir / "BBS/NEW/DEEPER/X"), dir / "bbs/NEW/DEEPER/X");
    EXPECT_EQ(env.HostPath(dir / "BBS/OLD/DEEPER/X"), dir / "bbs/Old/Deeper/X");
    ASSERT_EQ(std::rename((dir / "bbs").c_str(), (dir / "Bbs").c_str()), 0);
  }
  // Without the cache the other program's rename is seen.
  EXPECT_EQ(env.HostPath(name), dir / "Bbs/Activity.001");
}

// The host Env reads a drive's directory once, when a name first uses it;
// a name resolved afresh reads it each time.
TEST(PathCacheTest, TheHostEnvReadsTheDriveMapOnce) {
  TempDir dir;
  dir.MakeDir("c");
  dir.MakeDir("d");
  setenv("VORNIX_DRIVE_Q", (dir / "c").c_str(), 1);
  HostEnv env;
  EXPECT_EQ(env.HostPath("Q:\\X.CFG"), dir / "c/X.CFG");
  setenv("VORNIX_DRIVE_Q", (dir / "d").c_str(), 1);
  EXPECT_EQ(env.HostPath("Q:\\X.CFG"), dir / "c/X.CFG");
  EXPECT_EQ(HostPath("Q:\\X.CFG"), dir / "d/X.CFG");
  unsetenv("VORNIX_DRIVE_Q");
}

TEST(HostNameTest, UnmappedDriveHintNamesTheVariable) {
  unsetenv("VORNIX_DRIVE_C");
  unsetenv("VORNIX_DRIVE_D");
  setenv("VORNIX_DRIVE_E", "/srv/dos/e", 1);
  setenv("VORNIX_DRIVE_F", "", 1);
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\BBS\\MAKEWILD.DAT",
       "C: is not mapped: set VORNIX_DRIVE_C to the directory that stands for drive C:"},
      {"d:bulletin.bbs",
       "D: is not mapped: set VORNIX_DRIVE_D to the directory that stands for drive D:"},
      {"E:\\BBS\\", ""},
      {"F:\\", "F: is not mapped: set VORNIX_DRIVE_F to the directory that stands for drive F:"},
      {"\\BBS\\MAKEWILD.DAT", ""},
      {"/srv/bbs/c:x", ""},
      {"1:\\x", ""},
      {"", ""},
  };
  for (auto [name, hint] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(UnmappedDriveHint(name), hint);
  }
  unsetenv("VORNIX_DRIVE_E");
  unsetenv("VORNIX_DRIVE_F");
}

}  // namespace
}  // namespace vornix
