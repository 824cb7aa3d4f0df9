// vornix --history DIR and --new-files PATH: the board's day-by-day figures
// kept in a directory, and the bulletin of the files new since the last run.
// Both are taken out of the arguments before the DOS-style command line is
// read, as --json is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/env.h"

namespace vornix::history {

struct HistoryOptions {
  // An option without its value, with an empty one, or given twice: the
  // command line is refused (usage screen).
  bool Refused = false;
  std::string Refusal;                  // what was refused, for the line after the usage screen
  std::optional<std::string> Dir;       // --history: a host path or a DOS-style name
  std::optional<std::string> NewFiles;  // --new-files: the bulletin's name
  std::vector<std::string> Rest;        // the other arguments, in order
};

// Takes "--history DIR", "--history=DIR", "--new-files PATH" and
// "--new-files=PATH" out of args.
HistoryOptions TakeHistoryOptions(const std::vector<std::string>& args);

// True for the options whose value is the next argument, whatever it looks
// like (so that TakeProgramOptions leaves it alone).
bool TakesValue(const std::string& arg);

// Refuses, before a run changes anything, a history directory that is not
// one, --new-files without --history, and a new-files bulletin that names a directory or lies in a
// directory that does not exist. Throws ProgramError (kExitUsage).
void CheckHistoryOptions(Env& env, const HistoryOptions& options);

}  // namespace vornix::history
