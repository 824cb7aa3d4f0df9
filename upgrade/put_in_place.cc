/*
 * Moves the old configuration aside, then gives the temporary file its name, handing a failure of
 * either rename to the recovery that fits it.
 */
#include "upgrade/put_in_place.h"

#include "platform/file.h"
#include "upgrade/upgrade_failure.h"

namespace vornix {

void PutNewConfigInPlace(Env& env, const UpgradeNames& names, std::ostream& out) {
  out << "Rename " << names.shownConfigName << " to " << names.shownBackupName << ".\n";
  try {
    env.Rename(names.configName, names.backupPath());
  } catch (const IoError& error) {
    throw UnchangedAfter(env, names, error);
  }
  out << "Rename Vornixnt.tmp to " << names.shownShortName << ".\n";
  try {
    env.Rename(names.tempPath(), names.newPath());
  } catch (const IoError& error) {
    throw UndoneAfter(env, names, error);
  }
  // Both renames happen in this one directory, so a single sync after the second covers them.
  env.SyncDirectoryOf(names.newPath());
}

}  // namespace vornix
