// Writing a whole sample BBS, and vornixsample's run.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/stamp.h"
#include "platform/env.h"
#include "tools/sample/sample_options.h"

namespace vornix::sample {

// Writes the sample BBS into bbsDir (an existing directory, given as it goes
// into the configuration, ending in a separator): VORNIXNT.CFG, makewild.dat,
// allusers.dat, allfiles.dat, FileArea.dat, one activity log per node and the
// bulletins/ directory. now is the time the calls run up to (seconds ignored).
// Throws IoError on a failed file operation.
void MakeSampleBbs(Env& env, const SampleOptions& options, const std::string& bbsDir,
                   const DateTime& now);

// The name of node n's activity log: "Activity." and three digits.
std::string ActivityLogName(int node);

// The program: parses args, writes with env's files (the calls run up to env's
// clock unless --now says otherwise), reports on out; refusals go to err with
// the usage text. Returns the exit code (0 done, 1 refused); IoError passes.
int RunSampleCommand(Env& env, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err);

}  // namespace vornix::sample
