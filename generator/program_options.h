// The Linux options of vornix (--help, --version, --check, --quiet), taken
// out of the command line wherever they stand; what is left is the rest of
// the command line: --json FILE (json_option.h) and the DOS command line
// vornix [config.cfg] [/F=n [/T]].
#pragma once

#include <string>
#include <vector>

namespace vornix {

struct ProgramOptions {
  bool Help = false;
  bool Version = false;
  bool Check = false;
  bool Quiet = false;
  std::vector<std::string> Rest;  // every other argument, in order
};

ProgramOptions TakeProgramOptions(const std::vector<std::string>& args);

// What --help prints.
extern const char* const kVornixHelp;

}  // namespace vornix
