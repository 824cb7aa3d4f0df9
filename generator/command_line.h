// The generator's command line: vornix [config.cfg] [/F=n [/T]].
//
// An argument that contains "/" is an option, except one that names an
// existing file (a Linux path such as /srv/bbs/vornixnt.cfg); the last other
// argument is the configuration file. The options and the name that the
// screen shows are upper-cased; the file is looked up as typed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/env.h"

namespace vornix {

inline constexpr size_t kConfigNameCapacity = 67;
inline constexpr size_t kOptionTextCapacity = 80;

struct CommandLine {
  // True when the command line is refused: show the usage screen, exit 1.
  bool Usage = false;
  // What was refused, for the line after the usage screen; empty for "/?",
  // which asks for the screen.
  std::string Refusal;
  std::string ConfigName = "VORNIXNT.CFG";  // upper-cased: what the screen shows
  std::string ConfigPath = "VORNIXNT.CFG";  // as typed: the file that is opened
  // Every option, each preceded by one blank, in command-line order.
  std::string OptionText;
  bool AreaOption = false;  // OptionText contains "/F="
  bool TopOption = false;   // OptionText contains "/T"
};

// True when an argument that contains "/" names an existing file (not a
// directory) and so is the configuration file. A name with a DOS drive
// prefix, such as C:/BBS/X.CFG, always stays an option.
bool NamesConfigFile(Env& env, const std::string& argument);

// Reads the arguments (without the program's own name). isConfigFile decides
// about arguments that contain "/" (NamesConfigFile in the program).
CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::function<bool(const std::string&)>& isConfigFile);

}  // namespace vornix
