/*
 * Resolves a log's name to the real file and forms the paths of the trim's other files in that
 * file's directory, matching their names through the Env.
 */
#include "generator/activity/trim/trim_paths.h"

#include <optional>

#include "platform/io_error.h"
#include "platform/live_file.h"

namespace vornix::activity {

std::string EntryInDirectory(Env& env, const std::string& dir, std::string_view name) {
  // The directory exists as written, so only the name is matched loosely.
  const std::string found = BaseNameOf(env.HostPath(dir + "/" + std::string(name)));
  // The root is itself a slash, so it is dropped here to avoid a doubled one.
  return (dir == "/" ? "" : dir) + "/" + found;
}

TrimPaths FindTrimPaths(Env& env, const TrimFiles& files, bool mustExist) {
  TrimPaths paths;
  paths.named = env.HostPath(files.log);
  std::optional<std::string> real = env.ResolvedPath(paths.named);
  paths.exists = real.has_value();
  if (!real && mustExist) throw IoError(dos_error::kFileNotFound, paths.named);
  // The link's own facts tell a link that leads nowhere from a name that is free; a free name is
  // used as the log's path.
  if (!real && env.LinkFactsOf(paths.named)) {
    paths.dangling = true;
    return paths;
  }
  paths.log = real ? *real : paths.named;
  paths.dir = DirectoryOf(paths.log);
  paths.backup = EntryInDirectory(env, paths.dir, files.backup);
  paths.newText = EntryInDirectory(env, paths.dir, files.newText);
  paths.oldLog = EntryInDirectory(env, paths.dir, files.oldLog);
  paths.note = EntryInDirectory(env, paths.dir, files.note);
  return paths;
}

}  // namespace vornix::activity
