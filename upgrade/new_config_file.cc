#include "upgrade/new_config_file.h"

#include "common/bytes.h"
#include "platform/dos_path.h"
#include "platform/file.h"
#include "platform/host_paths.h"
#include "platform/live_file.h"

namespace vornix {

void WriteNewConfig(Env& env, std::string_view tempName, const NewConfig& config,
                    std::ostream& out) {
  env.Create(tempName).Close();
  ConfigFile file = ConfigFile::Open(env, tempName, Access::kReadWrite, ConfigLock::kNone);
  out << "Writing new data to Vornixnt.tmp\n";
  file.WriteHead(config.head);
  int node = 0;
  for (const NodeRecordBytes& record : config.nodes) {
    out << "Date Num is: " << GetI32(record.data()) << '\n';
    file.WriteNode(++node, NodeStats::Decode(record));
  }
  out << '\n';
  // On the disk, its name too, before any rename gives it the configuration's
  // name: a power cut afterwards cannot leave an empty configuration.
  file.Sync();
  file.Close();
  env.SyncDirectory(DirectoryOf(env.HostPath(tempName)));
}

}  // namespace vornix
