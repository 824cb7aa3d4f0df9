#include "platform/replace_whole_file.h"

#include "platform/directory.h"
#include "platform/file.h"

namespace vornix {

void WriteWholeFileReplacing(Env& env, std::string_view dosName, std::string_view bytes) {
  File file = env.CreateReplacement(dosName);
  file.Write(bytes.data(), bytes.size());
  // On the disk before the rename, so that a crash cannot leave the new name
  // on an empty file.
  file.Sync();
  file.Close();
  // The rename itself reaches the disk with the directory; a failure here
  // loses nothing that was there before, so it is not reported.
  SyncDirectoryOf(dosName);
}

}  // namespace vornix
