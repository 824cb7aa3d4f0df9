/*
 * Swaps the new configuration in with two renames. The old file goes first because its name may be
 * the one the new file needs.
 */
#include "upgrade/put_in_place.h"

#include "platform/file.h"

namespace vornix {

void PutNewConfigInPlace(Env& env, const UpgradeNames& names, std::ostream& out) {
  out << "Rename " << names.shownConfigName << " to " << names.shownBackupName << ".\n";
  env.Rename(names.configName, names.backupName);
  out << "Rename Vornixnt.tmp to " << names.shownShortName << ".\n";
  env.Rename(kUpgradeTempName, names.shortName);
}

}  // namespace vornix
