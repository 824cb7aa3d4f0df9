/*
 * Builds each input's path by joining directory and name, then registers it with env, which has to
 * happen before the first output is written for the protection to cover that write.
 */
#include "generator/run_inputs.h"

#include "common/bbs_records.h"
#include "common/text.h"

namespace vornix {

namespace {

// A directory and a name, as the modules join them (cut to a path's capacity).
std::string Path(std::string_view dir, std::string_view name) {
  return Cut(std::string(dir) + std::string(name), PathText::kCapacity);
}

}  // namespace

void KeepRunInputsUnreplaced(Env& env, std::string_view configName, const ConfigRecord& config,
                             const BbsSetup* setup) {
  const std::string bbsDir = config.BbsDir.str();
  env.KeepUnreplaced(configName);
  env.KeepUnreplaced(Path(bbsDir, bbs_setup::kFileName));
  if (setup != nullptr) {
    env.KeepUnreplaced(Path(setup->UserDataDir, user_record::kFileName));
    env.KeepUnreplaced(Path(setup->FileDataDir, file_record::kDatabaseName));
  }
  env.KeepUnreplaced(Path(bbsDir, area_record::kFileName));
  // Nodes count from 1 but the array from 0: a nonzero byte at index 4 registers Activity.005.
  for (int node = 1; node <= int(config.NodesToProcess.size()); ++node) {
    if (config.NodesToProcess[size_t(node - 1)] != 0) {
      env.KeepUnreplaced(Path(bbsDir, "Activity." + PadLeft(node, 3, '0')));
    }
  }
}

}  // namespace vornix
