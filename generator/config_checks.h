// What the run driver checks of the configuration before anything changes:
// that the file is one of a version vornix reads and holds its main record,
// and that every bulletin the run will write has a file name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/config_captions.h"
#include "common/config_record.h"
#include "generator/status_screen.h"
#include "platform/env.h"

namespace vornix {

// A version as the sysop knows it, with its number: "4.0 (450)" for the
// previous layout, else the high byte, a dot and the low byte / 10, as in
// "4.1 (1034)" or "4.0 (1024)".
std::string VersionText(uint16_t version);

// The refusal of the configuration file at hostPath, size bytes long, whose
// Version word is version (nothing when the file is shorter than two bytes);
// nothing when vornix reads the file. A version outside what vornixcfg
// accepts is refused, one of the previous layout with the advice to run
// vornixupd; so is a file shorter than the main record.
std::optional<std::string> ConfigFileRefusal(const std::string& hostPath, int64_t size,
                                             std::optional<uint16_t> version);

// The line that goes with the usage screen when the configuration file is
// not there: "Configuration file /srv/bbs/VORNIXNT.CFG: not found" (or ": is
// a directory", ": not readable (permission denied)").
std::string MissingConfigLine(const EntryInfo& found);

// A bulletin the run will write: the setting that names it and its name as
// the module forms it (for the node bulletins, the directory's setting and
// directory + prefix + nnn + ".BBS").
struct PlannedBulletin {
  const PathSetting* Setting;
  std::string Name;
};

// The bulletins a run with config (its options applied) and cells will
// write, in the order the modules write them. The birthday bulletin is among
// them whenever the user module runs (it is written on any day someone has a
// birthday); the node bulletins for every selected node; the bar chart when
// the activity module runs with RunBarChart on.
std::vector<PlannedBulletin> PlannedBulletins(const ConfigRecord& config, const StatusCells& cells);

// One line for each planned bulletin whose name is empty ("Path\Name for
// Birthdays is empty") or names a directory ("Path\Name Who Yest names a
// directory: /srv/bbs/", the host path): a name ending in "\" or "/", or one
// the host has as a directory.
std::vector<std::string> BulletinNameProblems(Env& env,
                                              const std::vector<PlannedBulletin>& planned);

}  // namespace vornix
