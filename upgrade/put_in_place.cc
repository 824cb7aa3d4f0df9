#include "upgrade/put_in_place.h"

#include "platform/file.h"

namespace vornix {

void PutNewConfigInPlace(const UpgradeNames& names, std::ostream& out) {
  out << "Rename " << names.configName << " to " << names.backupName << ".\n";
  RenameFile(names.configName, names.backupName);
  out << "Rename Vornixnt.tmp to " << names.shortName << ".\n";
  RenameFile(kUpgradeTempName, names.shortName);
}

}  // namespace vornix
