/*
 * Opens the configuration file anew for each step and closes it again, so no handle is kept
 * between loading and saving.
 */
#include "editor/config_access.h"

#include "common/config_layout.h"
#include "platform/file.h"
#include "platform/io_error.h"

namespace vornix {

bool ConfigFileIsValid(Env& env, std::string_view configName) {
  try {
    // The editor writes the file later: one it cannot write is refused now.
    env.Open(configName, Access::kReadWrite).Close();
    ConfigFile file = ConfigFile::Open(env, configName, Access::kRead, ConfigLock::kNone);
    const std::optional<uint16_t> version = file.ReadVersion();
    file.Close();
    // Without a version the file counts as not valid; the optional is tested before it is read.
    return version && IsAcceptedVersion(*version);
  } catch (const IoError&) {
    return false;
  }
}

ConfigHead LoadConfigHead(Env& env, std::string_view configName) {
  ConfigFile file = ConfigFile::Open(env, configName, Access::kRead, ConfigLock::kNone);
  ConfigHead head = file.ReadHead();
  file.Close();
  return head;
}

void SaveConfigHead(Env& env, std::string_view configName, const ConfigHead& head) {
  // The lock is requested with the open, so a busy file throws before WriteHead can change a byte.
  // The head is written as the caller holds it, without reading the file again.
  ConfigFile file = ConfigFile::Open(env, configName, Access::kReadWrite, ConfigLock::kExclusive);
  file.WriteHead(head);
  file.Close();
}

void ResetNodeStats(Env& env, std::string_view configName, int node) {
  ConfigFile file = ConfigFile::Open(env, configName, Access::kReadWrite, ConfigLock::kExclusive);
  file.ClearNode(node);
  file.Close();
}

}  // namespace vornix
