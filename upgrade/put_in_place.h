// The rename step of the upgrade: the new file takes the old one's name.
#pragma once

#include <ostream>

#include "platform/env.h"
#include "upgrade/upgrade_names.h"

namespace vornix {

// Renames the old file to the backup name, then the temporary file to the
// short name, each announced on out first. Renames never replace a file: a
// taken name stops the step with IoError, and the old file is then under its
// own name or the backup name and the new one under the temporary name.
void PutNewConfigInPlace(Env& env, const UpgradeNames& names, std::ostream& out);

}  // namespace vornix
