// The top callers/message writers bulletin: the calls and messages tables
// side by side, numbered by position.
#pragma once

#include <string>

#include "generator/users/rank_table.h"
#include "platform/line_sink.h"

namespace vornix::users {

// Writes the bulletin's lines (code page 437) for the first n
// slots of the two sorted tables.
void WriteTopCallersBulletin(LineSink& sink, const RankTable& calls, const RankTable& messages,
                             int n);

}  // namespace vornix::users
