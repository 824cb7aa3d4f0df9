// What a failed step of the upgrade leaves behind and says: the old file back
// under its name, the temporary file removed, and a hint that tells the sysop
// what happened and what to do.
#pragma once

#include "platform/env.h"
#include "platform/io_error.h"
#include "upgrade/upgrade_names.h"

namespace vornix {

// For a step that failed while the old file still has its name: removes the
// temporary file and returns error with a hint saying that nothing changed
// and what to do (or naming the temporary file when it could not be removed).
IoError UnchangedAfter(Env& env, const UpgradeNames& names, const IoError& error);

// For the last rename, failed after the old file took the backup name: puts
// the old file back under its name and removes the temporary file, as
// UnchangedAfter; when the old file cannot be put back, the hint names where
// the old and the new file are.
IoError UndoneAfter(Env& env, const UpgradeNames& names, const IoError& error);

}  // namespace vornix
