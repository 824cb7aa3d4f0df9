/*
 * Turns the IoError of a failed step into one that keeps its code, path and reason but gains a
 * longer hint. Both entry points attempt their cleanup first and word the hint by how that went,
 * with advice chosen by the error's code. They return the new error, and the caller throws it.
 */
#include "upgrade/upgrade_failure.h"

#include <string>

namespace vornix {

namespace {

// error with hint added after any it has.
IoError WithHint(const IoError& error, const std::string& hint) {
  // An earlier hint stays in front: "a" and "b" give "a; b".
  const std::string joined = error.hint().empty() ? hint : error.hint() + "; " + hint;
  return IoError(error.code(), error.path(), error.reason(), joined);
}

// What to do about the cause, by its number.
std::string Remedy(const UpgradeNames& names, int code) {
  switch (code) {
    case dos_error::kNotSameDevice:
      return "this file system will not rename files in " +
             (names.dir.empty() ? std::string("the current directory") : names.dir) +
             " (a union or network mount can refuse): copy " + names.shortName +
             " to a directory on a local disk, run vornixupd there and copy " + names.shortName +
             " and " + names.backupName + " back";
    case dos_error::kDiskWrite:
      return "make room on the disk and run vornixupd again";
    default:
      return "run vornixupd again once the cause is mended";
  }
}

// Removes the temporary file; false when it is still there.
bool RemoveTemporary(Env& env, const UpgradeNames& names) {
  try {
    // A temporary file that was never created counts as removed, so the hint then mentions no
    // leftover.
    if (env.EntryExists(names.tempPath())) env.Erase(names.tempPath());
    return true;
  } catch (const IoError&) {
    return false;
  }
}

std::string Unchanged(Env& env, const UpgradeNames& names, int code) {
  std::string hint = "nothing was changed, " + names.configName + " is the old file";
  if (!RemoveTemporary(env, names)) hint += "; remove the leftover " + names.tempPath();
  return hint + "; " + Remedy(names, code);
}

}  // namespace

IoError UnchangedAfter(Env& env, const UpgradeNames& names, const IoError& error) {
  return WithHint(error, Unchanged(env, names, error.code()));
}

IoError UndoneAfter(Env& env, const UpgradeNames& names, const IoError& error) {
  try {
    env.Rename(names.backupPath(), names.configName);
  } catch (const IoError&) {
    // The temporary file is kept here, because it holds the new configuration and the hint offers
    // it for finishing the upgrade.
    return WithHint(error, "the old file is now " + names.backupPath() + " and the new one " +
                               names.tempPath() + ": rename " + names.tempPath() + " to " +
                               names.newPath() + " to finish the upgrade, or " +
                               names.backupPath() + " back to " + names.configName);
  }
  // The advice follows the code of the failed last rename; the rename back has succeeded.
  return WithHint(error, Unchanged(env, names, error.code()));
}

}  // namespace vornix
