/*
 * Derives the upgrade's file names from the configuration name as typed and, when given, its
 * spelling on the host.
 */
#include "upgrade/upgrade_names.h"

#include "common/text.h"
#include "platform/dos_path.h"

namespace vornix {

std::string ConfigShortNameOf(std::string_view configName) {
  PathParts parts = SplitPath(configName);
  return parts.name + parts.ext;
}

std::string BackupNameFor(std::string_view shortName) {
  std::string backup(shortName);
  // Below three characters, size() - 3 would wrap around, as sizes are unsigned.
  if (backup.size() < 3) return backup + ".OLD";
  backup.replace(backup.size() - 3, 3, "OLD");
  return backup;
}

UpgradeNames NamesFor(std::string_view configName, std::string_view hostName) {
  UpgradeNames names;
  names.configName = std::string(configName);
  names.dir = SplitPath(configName).dir;
  // Typed vornixnt.cfg with host name VORNIXNT.CFG gives backup VORNIXNT.OLD, while configName
  // stays as typed.
  names.shortName = hostName.empty() ? ConfigShortNameOf(configName) : std::string(hostName);
  names.backupName = BackupNameFor(names.shortName);
  names.shownConfigName = UpperCase(names.configName);
  names.shownShortName = UpperCase(names.shortName);
  names.shownBackupName = UpperCase(names.backupName);
  return names;
}

}  // namespace vornix
