// The names the upgrade forms from the configuration name.
#include "upgrade/upgrade_names.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

// Checks how a configuration name loses its drive and directory, and how the backup name is made
// from the rest.
TEST(UpgradeNamesTest, ShortAndBackupNames) {
  struct Case {
    const char* configName;
    const char* shortName;
    const char* backupName;
  };
  // The last three characters are replaced, dot or no dot: MYCFG gives MYOLD and CFG gives OLD,
  // while the shorter AB grows to AB.OLD.
  const Case cases[] = {
      {"VORNIXNT.CFG", "VORNIXNT.CFG", "VORNIXNT.OLD"},
      {"MYCFG", "MYCFG", "MYOLD"},
      {"C:\\BBS\\MAIN.CFG", "MAIN.CFG", "MAIN.OLD"},
      {"/SRV/BBS/MAIN.CFG", "MAIN.CFG", "MAIN.OLD"},
      {"C:CFG", "CFG", "OLD"},
      {"C:\\CFG\\AB", "AB", "AB.OLD"},  // too short for three positions
      {"\\CFG\\A", "A", "A.OLD"},
      {"LONGNAMED.CONFIG.CFG", "LONGNAMED.CONFIG.CFG", "LONGNAMED.CONFIG.OLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configName);
    EXPECT_EQ(ConfigShortNameOf(c.configName), c.shortName);
    EXPECT_EQ(BackupNameFor(ConfigShortNameOf(c.configName)), c.backupName);
  }
}

// The new file, the backup and the temporary file lie in the old file's
// directory, as it was given.
TEST(UpgradeNamesTest, EveryFileBesideTheOldOne) {
  struct Case {
    const char* configName;
    const char* newPath;
    const char* backupPath;
    const char* tempPath;
  };
  const Case cases[] = {
      {"VORNIXNT.CFG", "VORNIXNT.CFG", "VORNIXNT.OLD", "vornixnt.tmp"},
      {"C:\\BBS\\MAIN.CFG", "C:\\BBS\\MAIN.CFG", "C:\\BBS\\MAIN.OLD", "C:\\BBS\\vornixnt.tmp"},
      {"/srv/bbs/main.cfg", "/srv/bbs/main.cfg", "/srv/bbs/main.OLD", "/srv/bbs/vornixnt.tmp"},
      {"C:CFG", "C:CFG", "C:OLD", "C:vornixnt.tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configName);
    const UpgradeNames names = NamesFor(c.configName);
    EXPECT_EQ(names.newPath(), c.newPath);
    EXPECT_EQ(names.backupPath(), c.backupPath);
    EXPECT_EQ(names.tempPath(), c.tempPath);
  }
}

}  // namespace
}  // namespace vornix
