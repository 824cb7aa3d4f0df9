// The run plan of vornix: from the command line and the configuration to
// which modules and bulletins run and every place the run writes. A run and
// vornix --check read the same plan, so both answer "does the activity module
// run" and "where does this bulletin go" the same way, and the check of the
// places a run writes is one function for both.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/config_captions.h"
#include "common/config_record.h"
#include "common/day_number.h"
#include "common/search_data.h"
#include "generator/command_line.h"
#include "generator/history/history_options.h"
#include "generator/json_option.h"
#include "generator/status_screen.h"
#include "platform/env.h"

namespace vornix {

// A file an option asks the run to write besides the bulletins: the option
// as the sysop types it ("--json") and the file's name as typed.
struct PlannedOutput {
  std::string Option;
  std::string Name;
};

// The command line as a run reads it: --json taken out, then the DOS-style
// rest. Usage: refused (the usage screen).
struct RunRequest {
  bool Usage = false;
  std::string Refusal;  // what was refused, for the line after the usage screen
  JsonOption Json;
  history::HistoryOptions History;  // --history DIR, --new-files PATH
  CommandLine Line;
};

RunRequest ReadRunRequest(const std::vector<std::string>& args, Env& env);

// Every file the options of request name that a run replaces (standard
// output is none), each checked before the run as a bulletin is
// (PlaceProblems); today names the history's document of the day. An
// option's file is one line here.
std::vector<PlannedOutput> PlannedOutputs(Env& env, const RunRequest& request,
                                          const CalendarDate& today);

// The line that goes with the usage screen when the configuration file is
// not there (MissingConfigLine), naming the current directory for a
// relative name: "Configuration file VORNIXNT.CFG: not found in /home/bbs".
std::string MissingConfigReport(Env& env, const EntryInfo& found);

// dir followed directly by name, cut to a path's capacity (67), as every
// name of the configuration's directories is formed.
std::string JoinPath(std::string_view dir, std::string_view name);

// A bulletin the run will write: the setting that names it and its name as
// the module forms it (for the node bulletins, the directory's setting and
// directory + prefix + nnn + ".BBS").
struct PlannedBulletin {
  const PathSetting* Setting;
  std::string Name;
};

struct RunPlan {
  std::string ConfigName;  // the configuration file, as the command line names it
  ConfigRecord Config;     // with the command line's options applied
  StatusCells Cells;
  bool Users = false;
  // CombinedLog alone does not start the activity module, nor RunBarChart.
  bool Activity = false;
  bool BarChart = false;  // the activity module runs with RunBarChart on
  bool Files = false;
  // The birthday bulletin is written on a day with birthdays whenever the
  // user module runs, except when Birthday Today is off and its name is
  // empty: then nobody asked for it anywhere.
  bool Birthdays = false;
  std::string BulletinStem;  // NodeBulletinDir + BulletinPrefix
  // In the order the modules write them.
  std::vector<PlannedBulletin> Bulletins;
};

// The plan of a run with config and the command line's options. Nothing when
// the /F= number is refused (the caller shows the usage screen).
std::optional<RunPlan> PlanRun(ConfigRecord config, const CommandLine& line);

// Every reason the places the plan writes would stop the run, one line each,
// each naming the setting as vornixcfg's Paths dialog shows it (or the
// option) and the host path: a bulletin name that is empty or names a
// directory, a bulletin's directory that does not exist or is not writable;
// a bulletin or an output that the replacing write would refuse (a link of
// another user on the way, a name that leads to a file env keeps unreplaced:
// Env::CheckReplacement, so the two never disagree); the directory of an
// output that is not writable (a missing one is the option's own check);
// the configuration file when the log scan writes node records into it and
// it is not writable; the BBS directory, and the directory a node's log
// leads to by a link, when the trimming must write its temporaries there and
// cannot. Empty when every place can be written. Looks only, changes
// nothing; the run's inputs must be kept in env first (KeepRunInputsUnreplaced).
std::vector<std::string> PlaceProblems(Env& env, const RunPlan& plan,
                                       const std::vector<PlannedOutput>& outputs);

// The warning for a plan that scans the logs of selected nodes with a speed
// table that has no entry to look for: every call would be counted under no
// speed. Nothing otherwise.
std::optional<std::string> EmptySpeedTableWarning(const RunPlan& plan, const SearchData& search);

}  // namespace vornix
