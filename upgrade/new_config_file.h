// The write step of the upgrade: the new file under its temporary name.
#pragma once

#include <ostream>
#include <string_view>

#include "platform/env.h"
#include "upgrade/convert_config.h"

namespace vornix {

// Creates tempName (replacing a file of that name) and writes config into
// it through a ConfigFile handle: the main record and the search data, then
// node record n at its place for n = 1, 2, ... Writes "Writing new data to
// Vornixnt.tmp", a "Date Num is: " line per node record (its SinceStamp as a
// signed number) and an empty line to out; then syncs the file and its
// directory to the disk. A failure throws IoError; the file being converted
// is not touched.
void WriteNewConfig(Env& env, std::string_view tempName, const NewConfig& config,
                    std::ostream& out);

}  // namespace vornix
