// The names vornixupd works with, formed from the configuration name.
#pragma once

#include <string>
#include <string_view>

namespace vornix {

// The temporary file the new configuration is written to, beside the old file.
inline constexpr const char* kUpgradeTempName = "vornixnt.tmp";

// Name and extension of configName without its directory (the last component,
// whole: the host keeps long names, so cutting it would name another file).
std::string ConfigShortNameOf(std::string_view configName);

// The backup name: shortName with its last three characters replaced by "OLD"
// (VORNIXNT.CFG gives VORNIXNT.OLD, MYCFG gives MYOLD). A name shorter than
// three characters gets ".OLD" appended (AB gives AB.OLD).
std::string BackupNameFor(std::string_view shortName);

// The files' names keep their spelling on the host (where test.cfg is
// another file than TEST.CFG); the messages show them upper-cased. The new
// file, the backup and the temporary file all lie in the old file's
// directory, so that the configuration stays where the programs look for it.
struct UpgradeNames {
  std::string configName;  // the file to convert, as given
  std::string dir;         // its directory as given ("" for the current one)
  std::string shortName;   // the new file's name, without the directory
  std::string backupName;  // the old file's name afterwards, without the directory
  std::string shownConfigName, shownShortName, shownBackupName;  // the same, upper-cased

  std::string newPath() const { return dir + shortName; }
  std::string backupPath() const { return dir + backupName; }
  std::string tempPath() const { return dir + kUpgradeTempName; }
};
// hostName is the name the file to convert has on the host (its last
// component, as a directory search returns it), so that the new file takes
// exactly the old one's name; empty when there is no such file.
UpgradeNames NamesFor(std::string_view configName, std::string_view hostName = {});

}  // namespace vornix
