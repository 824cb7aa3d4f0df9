/*
 * Loads the old configuration front to back in file order, as raw bytes; only the version is
 * decoded here.
 */
#include "upgrade/old_config_file.h"

#include "common/bytes.h"
#include "platform/file.h"
#include "upgrade/old_config_record.h"

namespace vornix {

uint16_t OldConfig::version() const {
  return GetU16(&record[old_config::kVersion]);
}

OldConfig ReadOldConfig(Env& env, std::string_view configName) {
  OldConfig old;
  File file = env.Open(configName, Access::kRead);
  file.Read(old.record.data(), old.record.size());
  file.Read(old.searchData.data(), old.searchData.size());
  NodeRecordBytes node{};
  while (!file.AtEnd()) {
    // The buffer is reused, so a partly filled one would still hold the previous record's bytes.
    if (file.Read(node.data(), node.size()) < node.size()) break;
    old.nodes.push_back(node);
  }
  file.Close();
  return old;
}

}  // namespace vornix
