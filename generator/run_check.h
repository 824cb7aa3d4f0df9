// vornix --check: reads the configuration and makewild.dat as a run would,
// changes nothing (it takes no lock and writes no file), and says what a run
// would do: each path as stored with the host file it names, the modules and
// bulletins that run, the nodes with their logs and calls, the trimming date,
// and every problem that would stop the run.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/env.h"

namespace vornix {

// args is the DOS command line (as for RunGenerator); a refused one shows the
// usage screen on console. With quiet only the problems are written to out.
// Returns kExitDone when a run would work, kExitBadConfig when something
// would stop it (each problem on a line of its own), kExitUsage after the
// usage screen.
int RunCheck(const std::vector<std::string>& args, std::string_view programPath, Env& env,
             Console& console, std::ostream& out, bool quiet = false);

}  // namespace vornix
