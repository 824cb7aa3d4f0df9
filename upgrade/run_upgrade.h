// vornixupd's whole run: the command line and the refusals, then the four
// steps read (old_config_file.h), convert (convert_config.h), write
// (new_config_file.h) and rename (put_in_place.h) under the file's lock.
#pragma once

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/env.h"

namespace vornix {

inline constexpr const char* kUpgradeTitle = "Vornix Config Update v4.1";

// Writes the usage screen to out. programPath is the program's own path.
void ShowUpgradeUsage(std::ostream& out, const std::string& programPath);

// What --help prints.
extern const char* const kUpgradeHelp;

// Converts the version 4.0 configuration named by args (at most one argument;
// default VORNIXNT.CFG) into the current layout. Writes its screen lines to
// out and returns the exit code: 0 after a conversion, 1 after the usage
// screen that ends every refusal. --help or --version anywhere among args
// writes the help or the version line instead and returns 0. A failed file operation throws
// IoError; when another program holds the configuration file's lock it throws ProgramError with
// kExitBusy before anything is changed.
// A refused command line is followed by a line on err saying what was refused.
int RunUpgrade(Env& env, const std::vector<std::string>& args, const std::string& programPath,
               std::ostream& out, std::ostream& err = std::cerr);

}  // namespace vornix
