// vornix --json FILE: the run's figures as one JSON document, written whole
// at the end of a complete run. The option and its file are taken out of the
// arguments before the DOS-style command line is read, so that
// vornix [config.cfg] [/F=n [/T]] keeps its rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/env.h"

namespace vornix {

struct JsonOption {
  // "--json" without a file, with an empty one, or given twice: the
  // command line is refused (usage screen).
  bool Refused = false;
  std::string Refusal;              // what was refused, for the line after the usage screen
  std::optional<std::string> File;  // as typed: a host path or a DOS-style name
  std::vector<std::string> Rest;    // the other arguments, in order
};

// Takes "--json FILE" or "--json=FILE" out of args.
JsonOption TakeJsonOption(const std::vector<std::string>& args);

// Refuses, before a run changes anything, a file that could not be written
// at its end: one that names a directory, or lies in a directory that does
// not exist. Throws ProgramError (kExitUsage) with a line naming it.
void CheckJsonFile(Env& env, const std::string& file);

}  // namespace vornix
