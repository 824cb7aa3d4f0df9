// Where a replacement lands: a symbolic link is followed only when this user
// or root made it, never one another user planted (in a world-writable
// directory or a directory of theirs), whether it is the file's own name, a
// directory above it or a link that leads nowhere yet; the directory found
// when the replacement starts is the one it ends in, so a link swapped in
// meanwhile is replaced, never followed; and no name leads to a file kept
// as an input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <set>

#include "platform/bulletin_writer.h"
#include "platform/io_error.h"
#include "tests/support/planted_link.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace vornix {
namespace {

using testing::TempDir;

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What a call threw: its number, path and reason; all empty when it threw nothing.
struct Outcome {
  int code = 0;
  std::string path;
  std::string reason;
  bool operator==(const Outcome&) const = default;
};

template <typename Op>
Outcome OutcomeOf(Op&& op) {
  try {
    op();
  } catch (const IoError& e) {
    return {e.code(), e.path(), e.reason()};
  }
  return {};
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << o.code << " " << o.path << " (" << o.reason << ")";
}

TEST(ReplacementLinks, ALinkIsFollowedOnlyWhenThisUserOrRootMadeIt) {
  VORNIX_SKIP_UNLESS_ROOT();
  struct Case {
    const char* what;
    const char* written;  // the name the program writes
    const char* link;     // where the link is
    const char* target;   // its text
    bool byOther;
    const char* landed;  // the file that gets the bulletin when it is followed
  };
  const Case cases[] = {
      {"the name, by this user", "pub/WHOYEST.BBS", "pub/WHOYEST.BBS", "../secret", false,
       "secret"},
      {"the name, by another user", "pub/WHOYEST.BBS", "pub/WHOYEST.BBS", "../secret", true, ""},
      {"the name, leading nowhere yet", "pub/WHOYEST.BBS", "pub/WHOYEST.BBS", "../made", true, ""},
      {"in the other user's own directory", "theirs/WHOYEST.BBS", "theirs/WHOYEST.BBS", "../secret",
       true, ""},
      {"the directory above, by this user", "site/index.html", "site", "mine", false,
       "mine/index.html"},
      {"the directory above, by another user", "site/index.html", "site", "mine", true, ""},
      {"a directory on the way, by another user", "site/www/index.html", "site", ".", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("secret", "root's own file");
    dir.MakeDir("mine");
    dir.MakeDir("www");
    // A sticky, world-writable directory, as a shared bulletin or web root.
    dir.MakeDir("pub");
    chmod((dir / "pub").c_str(), 01777);
    // A directory of the other user.
    dir.MakeDir("theirs");
    ASSERT_EQ(chown((dir / "theirs").c_str(), testing::OtherUser(), gid_t(-1)), 0);
    testing::PlantLink(c.target, dir / c.link, c.byOther ? testing::OtherUser() : geteuid());

    HostEnv env;
    // The check made before anything is written says what the write will.
    const Outcome checked = OutcomeOf([&] { env.CheckReplacement(dir / c.written); });
    EXPECT_EQ(checked, OutcomeOf([&] { WriteWholeBulletin(env, dir / c.written, "today\r\n"); }));
    if (*c.landed != '\0') {
      WriteWholeBulletin(env, dir / c.written, "today\r\n");
      EXPECT_EQ(dir.Read(c.landed), "today\r\n");
      EXPECT_TRUE(IsLink(dir / c.link));
      continue;
    }
    try {
      WriteWholeBulletin(env, dir / c.written, "today\r\n");
      ADD_FAILURE() << "written through the link";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), dos_error::kAccessDenied);
      EXPECT_EQ(e.path(), dir / c.written);
      EXPECT_NE(e.reason().find(dir / c.link), std::string::npos) << e.reason();
      EXPECT_NE(e.reason().find("another user"), std::string::npos) << e.reason();
    }
    EXPECT_EQ(dir.Read("secret"), "root's own file");
    EXPECT_FALSE(dir.Exists("made"));
    EXPECT_TRUE(IsLink(dir / c.link));
    EXPECT_EQ(Entries(dir / "mine"), std::set<std::string>{});
    EXPECT_EQ(Entries(dir / "www"), std::set<std::string>{});
    // No temporary file left anywhere.
    for (const char* sub : {"", "pub", "theirs"}) {
      for (const std::string& name : Entries(dir / sub)) EXPECT_NE(name[0], '.') << name;
    }
  }
}

// Between the start of a replacement and its end another program puts a
// link under the name: the link is what is replaced, its target is never
// written.
TEST(ReplacementLinks, ALinkPutUnderTheNameMeanwhileIsReplacedNotFollowed) {
  TempDir dir;
  dir.Write("WHOYEST.BBS", "yesterday");
  dir.Write("victim", "someone's file");
  HostEnv env;
  BulletinWriter out(env, dir / "WHOYEST.BBS");
  out.Write("today\r\n");
  dir.Remove("WHOYEST.BBS");
  ASSERT_EQ(symlink("victim", (dir / "WHOYEST.BBS").c_str()), 0);
  out.Close();
  EXPECT_FALSE(IsLink(dir / "WHOYEST.BBS"));
  EXPECT_EQ(dir.Read("WHOYEST.BBS"), "today\r\n");
  EXPECT_EQ(dir.Read("victim"), "someone's file");
}

// The directory is the one found at the start: when its name is taken by a
// link to another directory meanwhile, the bulletin still lands in the
// directory it started in, and the other one gets nothing.
TEST(ReplacementLinks, TheDirectoryFoundAtTheStartIsTheOneWrittenIn) {
  TempDir dir;
  dir.MakeDir("bulletins");
  dir.MakeDir("elsewhere");
  dir.Write("bulletins/TOP15.BBS", "yesterday");
  HostEnv env;
  BulletinWriter out(env, dir / "bulletins/TOP15.BBS");
  out.Write("today\r\n");
  ASSERT_EQ(rename((dir / "bulletins").c_str(), (dir / "moved").c_str()), 0);
  ASSERT_EQ(symlink("elsewhere", (dir / "bulletins").c_str()), 0);
  out.Close();
  EXPECT_EQ(dir.Read("moved/TOP15.BBS"), "today\r\n");
  EXPECT_EQ(Entries(dir / "moved"), std::set<std::string>{"TOP15.BBS"});
  EXPECT_EQ(Entries(dir / "elsewhere"), std::set<std::string>{});
}

// No name leads a replacement onto a file kept as an input: not the name
// itself, a link to it or to its directory, nor a second (hard) name; and a
// file put under a kept name later (a trimmed log) is kept too.
TEST(ReplacementLinks, NoNameLeadsOntoAKeptFile) {
  TempDir dir;
  const std::string config = "configuration records";
  dir.Write("VORNIXNT.CFG", config);
  dir.Write("Activity.001", "calls");
  dir.MakeDir("site");
  ASSERT_EQ(symlink("../VORNIXNT.CFG", (dir / "site/index.html").c_str()), 0);
  ASSERT_EQ(symlink("..", (dir / "site/up").c_str()), 0);
  ASSERT_EQ(link((dir / "VORNIXNT.CFG").c_str(), (dir / "HARD.CFG").c_str()), 0);
  HostEnv env;
  env.KeepUnreplaced(dir / "vornixnt.cfg");  // found in any letter case
  env.KeepUnreplaced(dir / "Activity.001");
  // The log trimmed: a new file under its name.
  dir.Remove("Activity.001");
  dir.Write("Activity.001", "kept calls");

  for (const char* name :
       {"VORNIXNT.CFG", "site/index.html", "site/up/VORNIXNT.CFG", "HARD.CFG", "Activity.001"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(env.CheckReplacement(dir / name), IoError);
    try {
      WriteWholeBulletin(env, dir / name, "<html>");
      ADD_FAILURE() << "replaced";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), dos_error::kAccessDenied);
      EXPECT_EQ(e.reason(), kMadeFromReason);
    }
  }
  EXPECT_EQ(dir.Read("VORNIXNT.CFG"), config);
  EXPECT_EQ(dir.Read("Activity.001"), "kept calls");
  EXPECT_TRUE(IsLink(dir / "site/index.html"));
  EXPECT_EQ(Entries(dir / "site"), (std::set<std::string>{"index.html", "up"}));
  // Any other page is written as ever.
  WriteWholeBulletin(env, dir / "site/other.html", "<html>");
  EXPECT_EQ(dir.Read("site/other.html"), "<html>");
}

}  // namespace
}  // namespace vornix

namespace vornix {
namespace {

// The check before the write refuses what the write itself refuses, with the
// same number, path and reason, and passes what it writes; it changes
// nothing. Root writes anywhere, so only another user sees these.
TEST(ReplacementCheckUnprivileged, RefusesWhatTheWriteRefuses) {
  VORNIX_SKIP_AS_ROOT();
  struct Case {
    const char* what;
    const char* written;
    bool refused;
  };
  const Case cases[] = {
      {"an existing file this user may not write", "open/READONLY.BBS", true},
      {"a new file in a directory this user may not write", "locked/NEW.BBS", true},
      {"an existing file in such a directory", "locked/OLD.BBS", true},
      {"a link of this user's into such a directory", "open/LINKED.BBS", true},
      {"a link of this user's to a device", "open/NULL.BBS", false},
      {"a new file in a writable directory", "open/NEW.BBS", false},
      {"a directory missing on the way", "missing/NEW.BBS", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.MakeDir("open");
    dir.MakeDir("locked");
    dir.Write("open/READONLY.BBS", "yesterday");
    chmod((dir / "open/READONLY.BBS").c_str(), 0444);
    dir.Write("locked/OLD.BBS", "yesterday");
    ASSERT_EQ(symlink("../locked/OLD.BBS", (dir / "open/LINKED.BBS").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", (dir / "open/NULL.BBS").c_str()), 0);
    chmod((dir / "locked").c_str(), 0555);

    HostEnv env;
    const Outcome checked = OutcomeOf([&] { env.CheckReplacement(dir / c.written); });
    EXPECT_EQ(Entries(dir / "open"),
              (std::set<std::string>{"LINKED.BBS", "NULL.BBS", "READONLY.BBS"}));
    EXPECT_EQ(checked.code != 0, c.refused) << checked;
    if (c.refused) {
      EXPECT_EQ(checked.code, dos_error::kAccessDenied);
      EXPECT_EQ(checked, OutcomeOf([&] { WriteWholeBulletin(env, dir / c.written, "today\r\n"); }));
    }
    chmod((dir / "locked").c_str(), 0755);
    EXPECT_EQ(dir.Read("open/READONLY.BBS"), "yesterday");
    EXPECT_EQ(dir.Read("locked/OLD.BBS"), "yesterday");
  }
}

}  // namespace
}  // namespace vornix
