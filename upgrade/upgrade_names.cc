#include "upgrade/upgrade_names.h"

#include "platform/dos_path.h"

namespace vornix {

std::string ConfigShortNameOf(std::string_view configName) {
  PathParts parts = SplitPath(configName);
  return parts.name + parts.ext;
}

std::string BackupNameFor(std::string_view shortName) {
  std::string backup(shortName);
  if (backup.size() < 3) return backup + ".OLD";
  backup.replace(backup.size() - 3, 3, "OLD");
  return backup;
}

UpgradeNames NamesFor(std::string_view configName) {
  UpgradeNames names{std::string(configName), ConfigShortNameOf(configName), {}};
  names.backupName = BackupNameFor(names.shortName);
  return names;
}

}  // namespace vornix
