// The top uploaders/downloaders bulletin: the uploads and downloads tables
// side by side, with each user's file count and megabytes.
#pragma once

#include <string>

#include "generator/users/rank_table.h"
#include "platform/env.h"

namespace vornix {

// The bulletin's bytes (code page 437, lines ended by CR LF) for the first n
// slots of the two sorted tables.
std::string TopUpDnBulletin(const RankTable& uploads, const RankTable& downloads, int n);

// Creates (or replaces) the bulletin file. A failure throws IoError.
void WriteTopUpDnBulletin(Env& env, const std::string& path, const RankTable& uploads,
                          const RankTable& downloads, int n);

}  // namespace vornix
