// Where one log's trimming files are on the host: the log's name, the real
// log it leads to, and the backup, the temporary names and the note beside
// that real log. Found once, through the Env, by the trim and the recovery.
#pragma once

#include <string>

#include "generator/activity/trim/log_trimmer.h"
#include "platform/env.h"

namespace vornix::activity {

struct TrimPaths {
  std::string named;  // the log's name on the host
  // The real log (symbolic links resolved); named when no file is there.
  std::string log;
  bool exists = false;  // the log's name leads to a file
  // The name is a symbolic link that leads nowhere: where the files beside
  // the real log would be cannot be told, and the rest is left empty.
  bool dangling = false;
  std::string dir;  // the real log's directory
  std::string backup;
  std::string newText;
  std::string oldLog;
  std::string note;
};

// With mustExist, a name that leads to no file throws "file not found" (2)
// before anything else is looked up.
TrimPaths FindTrimPaths(Env& env, const TrimFiles& files, bool mustExist);

// dir + "/" + the entry of dir that matches name in any letter case (name as
// written when none does), the way DOS-style names are found.
std::string EntryInDirectory(Env& env, const std::string& dir, std::string_view name);

}  // namespace vornix::activity
