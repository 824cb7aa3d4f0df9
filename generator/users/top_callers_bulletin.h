// The top callers/message writers bulletin: the calls and messages tables
// side by side, numbered by position.
#pragma once

#include <string>

#include "generator/users/rank_table.h"
#include "platform/env.h"

namespace vornix {

// The bulletin's bytes (code page 437, lines ended by CR LF) for the first n
// slots of the two sorted tables.
std::string TopCallersBulletin(const RankTable& calls, const RankTable& messages, int n);

// Creates (or replaces) the bulletin file. A failure throws IoError.
void WriteTopCallersBulletin(Env& env, const std::string& path, const RankTable& calls,
                             const RankTable& messages, int n);

}  // namespace vornix
