// The run driver of vornix: command line, configuration and BBS setup, the
// status screen, then the user, activity and file-area modules in this fixed
// order, each behind its gate, and the closing line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/config_record.h"
#include "common/exit_codes.h"
#include "generator/activity/process_activity_logs.h"
#include "generator/files/build_file_bulletins.h"
#include "generator/users/build_user_bulletins.h"
#include "platform/console.h"
#include "platform/env.h"
#include "platform/screen.h"

namespace vornix {

inline constexpr std::string_view kClosingLine =
    "   Thank you for Using Vornix - a product of Brellan BBS!";

// The three modules; tests put recorders in their place.
struct GeneratorModules {
  std::function<decltype(users::BuildUserBulletins)> Users = users::BuildUserBulletins;
  std::function<decltype(activity::ProcessActivityLogs)> Activity = activity::ProcessActivityLogs;
  std::function<decltype(files::BuildFileBulletins)> Files = files::BuildFileBulletins;
};

// Writes the usage screen as lines and returns kExitUsage. A refusal (what
// was refused) follows it as one line on standard error that points to
// --help; "/?" asks for the screen and gives none.
int ShowUsage(Console& console, std::string_view programPath, std::string_view refusal = {});

// One whole run on the files, clock and memory of env; console watches screen. args are the
// command-line arguments without the program's own path; with --json FILE a complete run ends
// by writing what the modules returned to FILE as one JSON document. The configuration is opened
// once, locked for the whole run: a second run on the same file is refused (ProgramError,
// kExitBusy) before anything changes. Returns the exit code (kExitIncomplete
// when a selected node's record lies beyond the end of the configuration
// file: the run goes on without that node); a failed file
// operation throws IoError (the caller hides the screen, reports it and exits
// with its code).
int RunGenerator(const std::vector<std::string>& args, std::string_view programPath, Env& env,
                 Screen& screen, Console& console, const GeneratorModules& modules = {});

}  // namespace vornix
