// The rename step of the upgrade: the new file takes the old one's name.
#pragma once

#include <ostream>

#include "platform/env.h"
#include "upgrade/upgrade_names.h"

namespace vornix {

// Renames the old file to the backup name, then the temporary file to the
// old file's name, each announced on out first, all in the old file's
// directory, which is synced afterwards. Renames never replace a file. A
// failed rename throws IoError with the old file back under its name and the
// temporary file removed (upgrade_failure.h).
void PutNewConfigInPlace(Env& env, const UpgradeNames& names, std::ostream& out);

}  // namespace vornix
