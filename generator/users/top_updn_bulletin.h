// The top uploaders/downloaders bulletin: the uploads and downloads tables
// side by side, with each user's file count and megabytes.
#pragma once

#include <string>

#include "generator/users/rank_table.h"
#include "platform/line_sink.h"

namespace vornix::users {

// Writes the bulletin's lines (code page 437) for the first n
// slots of the two sorted tables.
void WriteTopUpDnBulletin(LineSink& sink, const RankTable& uploads, const RankTable& downloads,
                          int n);

}  // namespace vornix::users
