// vornixcfg's access to its configuration file, each step through the one
// ConfigFile handle: the test at start, the load, the save and Init Node.
// The save and Init Node hold the file's exclusive lock while they write, so
// that they never change it while another program of the system does; when
// another program holds the lock they throw ProgramError with kExitBusy and
// the lock's message, having changed nothing.
#pragma once

#include <string_view>

#include "platform/config_file.h"
#include "platform/env.h"

namespace vornix {

// The file can be opened for reading and writing and holds a Version the
// editor reads (IsAcceptedVersion). Never throws.
bool ConfigFileIsValid(Env& env, std::string_view configName);

// The main record and the search data; what a short file lacks reads as zero.
ConfigHead LoadConfigHead(Env& env, std::string_view configName);

// Writes the first 3697 bytes in place: the node records behind them stay as
// they are, a shorter file grows to 3697 bytes.
void SaveConfigHead(Env& env, std::string_view configName, const ConfigHead& head);

// Writes node's statistics record as zeros, appending zero records to a file
// that ends before it.
void ResetNodeStats(Env& env, std::string_view configName, int node);

}  // namespace vornix
