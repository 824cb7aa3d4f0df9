/*
 * Carries out --check: it reads the configuration, the BBS setup and the node logs, and tells what
 * a run would do and what would stop it. RunCheck makes the plan, and the Report... functions
 * describe its parts. They feed one Report, which holds lines, warnings and problems back until
 * Finish prints them and derives the exit code. A configuration that is missing or refused ends
 * the check early, because what follows depends on its contents.
 */
#include "generator/run_check.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/bbs_records.h"
#include "common/config_captions.h"
#include "common/config_layout.h"
#include "common/day_number.h"
#include "common/exit_codes.h"
#include "common/text.h"
#include "generator/activity/scan/call_block.h"
#include "generator/activity/scan/log_line.h"
#include "generator/activity/selected_nodes.h"
#include "generator/activity/trim/trim_text.h"
#include "generator/area_option.h"
#include "generator/bbs_setup.h"
#include "generator/command_line.h"
#include "generator/config_checks.h"
#include "generator/json_option.h"
#include "generator/run_generator.h"
#include "generator/run_inputs.h"
#include "generator/run_plan.h"
#include "generator/status_screen.h"
#include "platform/config_file.h"
#include "platform/dos_path.h"
#include "platform/io_error.h"
#include "platform/program_error.h"
#include "platform/text_reader.h"

namespace vornix {

namespace {

using Kind = EntryInfo::Kind;
using enum StatusCell;

constexpr size_t kCaptionWidth = 23;

// "C:\BBS\X -> /srv/dosbox/c/BBS/X", or the name alone when the host spells it so.
std::string Shown(std::string_view name, const std::string& hostPath) {
  return name == hostPath ? std::string(name) : std::string(name) + " -> " + hostPath;
}

// A longer text is kept whole and pushes the next column to the right.
std::string Padded(std::string_view text, size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

// The calls of a log as the activity module would see them.
struct LogCalls {
  int Calls = 0;   // call blocks with a readable date
  int Fresh = 0;   // of them, counted by a run now
  int Future = 0;  // left for later, dated after the clock
};

// Reads the log once from front to back. Each turn of the loop takes the line after a separator as
// the block's header and then skips the rest of the block. Calls also includes those that earlier
// runs counted: with 5 dated calls, 2 new and 1 in the future, the other 2 were counted before.
LogCalls CountCalls(TextReader& log, PackedStamp lastStamp, PackedStamp latest) {
  LogCalls count;
  const activity::CallWindow window{lastStamp, latest};
  // Text before the first separator belongs to no call block.
  activity::SkipPastSeparator(log);
  std::string header;
  while (!log.AtEnd()) {
    log.ReadLineInto(header);
    if (header.find('[') != std::string::npos) {
      // A header with a bracket but no readable date gives 0 and is not counted.
      const PackedStamp stamp = activity::ParseStamp(header);
      if (stamp != 0) {
        ++count.Calls;
        switch (activity::JudgeCall(stamp, window)) {
          case activity::CallAge::kNew:
            ++count.Fresh;
            break;
          case activity::CallAge::kFuture:
            ++count.Future;
            break;
          case activity::CallAge::kCounted:
            break;
        }
      }
    }
    activity::SkipPastSeparator(log);
  }
  return count;
}

// Collects the findings of a check. Look and the state methods return their result and may record
// a problem as a side effect, so a call nested in Line's argument can add to problems_ before its
// line is stored. Warnings do not affect the exit code.
class Report {
 public:
  Report(Env& env, std::ostream& out, bool quiet) : env_(env), out_(out), quiet_(quiet) {}

  void Line(std::string text) { lines_.push_back(std::move(text)); }
  // Each problem once, in the order found.
  void Problem(std::string text) {
    // One name may be looked at for the path list and again for a bulletin; comparing the text
    // keeps its problem from appearing twice.
    if (std::find(problems_.begin(), problems_.end(), text) == problems_.end()) {
      problems_.push_back(std::move(text));
    }
  }
  // Does not stop a run, but the sysop should see to it.
  void Warning(std::string text) { warnings_.push_back(std::move(text)); }
  void Busy(std::string text) {
    // The flag lets Finish tell this problem from the others by count, which works while a check
    // has one busy text.
    busy_ = true;
    Problem(std::move(text));
  }

  // What the host has under name; an ambiguous name is a problem of its own.
  std::optional<EntryInfo> Look(std::string_view name) {
    try {
      // A ProgramError becomes a problem, and the empty result tells the caller that it is already
      // recorded.
      return env_.Describe(name);
    } catch (const ProgramError& e) {
      Problem(e.what());
      return std::nullopt;
    }
  }

  // "C:\BBS\ -> /srv/bbs/: exists" for a directory setting.
  std::string DirectoryState(std::string_view stored) {
    if (stored.empty()) return "(empty: the current directory)";
    const std::optional<EntryInfo> info = Look(stored);
    if (!info) return std::string(stored) + ": names several host entries";
    std::string state = Shown(stored, info->hostPath) + ": ";
    switch (info->kind) {
      case Kind::kDirectory:
        return state + (info->writable ? "exists" : "exists, not writable");
      case Kind::kFile:
        return state + "is a file";
      case Kind::kMissing:
        return state + "missing";
    }
    return state;
  }

  // The state of a file a run writes (why it would stop the run is
  // PlaceProblems' to say).
  std::string WrittenState(std::string_view name) {
    if (name.empty()) return "(empty)";
    const std::optional<EntryInfo> info = Look(name);
    if (!info) return std::string(name) + ": names several host entries";
    const std::string shown = Shown(name, info->hostPath) + ": ";
    // A name ending in a separator can only mean a directory, even if the host has nothing there.
    if (info->kind == Kind::kDirectory || EndsWithSeparator(name)) return shown + "is a directory";
    const std::string dirName = SplitPath(name).dir;
    // A bare file name has no directory part and is looked up in the current directory.
    const std::optional<EntryInfo> dir = Look(dirName.empty() ? "." : dirName);
    if (!dir) return shown + "its directory names several host entries";
    if (dir->kind != Kind::kDirectory) return shown + "missing, and so is its directory";
    const std::string here = info->kind == Kind::kFile ? "exists" : "missing (a run makes it)";
    // The directory's permission is looked at for an existing file as well as for one still to be
    // made.
    if (!dir->writable) return shown + here + "; its directory is not writable";
    return shown + here;
  }

  // The state of a file a run reads; a missing or unreadable one is a problem
  // (and ok false).
  std::string ReadState(std::string_view label, std::string_view name, bool* ok = nullptr) {
    // Cleared first, so that each early return and each failure leaves it false.
    if (ok) *ok = false;
    const std::optional<EntryInfo> info = Look(name);
    if (!info) return std::string(label) + ": " + std::string(name);
    std::string state = std::string(label) + ": " + Shown(name, info->hostPath);
    std::string why;
    // The first reason that fits is given: what is missing has no type, and the type is tested
    // before the permission.
    if (info->kind == Kind::kMissing) {
      why = "missing";
    } else if (info->kind == Kind::kDirectory) {
      why = "is a directory";
    } else if (!info->regular) {
      why = kNotRegularReason;
    } else if (!info->readable) {
      why = "not readable";
    }
    if (why.empty()) {
      if (ok) *ok = true;
      return state + ": exists";
    }
    Problem(std::string(label) + " " + info->hostPath + ": " + why);
    return state + ": " + why;
  }

  int Finish() {
    // Quiet leaves warnings and problems without headings or indentation, so a check that found
    // neither prints nothing.
    if (!quiet_) {
      for (const std::string& line : lines_) out_ << EscapeControls(line) << '\n';
      if (!warnings_.empty()) out_ << "Warnings:\n";
    }
    for (const std::string& warning : warnings_) {
      out_ << (quiet_ ? "" : "  ") << EscapeControls(warning) << '\n';
    }
    if (!quiet_) {
      out_ << "Problems:\n";
      if (problems_.empty()) out_ << "  none: a run would work\n";
    }
    for (const std::string& problem : problems_) {
      out_ << (quiet_ ? "" : "  ") << EscapeControls(problem, true) << '\n';
    }
    out_.flush();
    // A busy configuration accounts for one problem. Busy alone gives 1 > 1, which is false, and
    // so kExitBusy; busy with another problem gives 2 > 1 and kExitBadConfig; without busy a
    // single problem is enough. Trouble in the setup thus outranks a lock that may go away.
    if (problems_.size() > (busy_ ? 1u : 0u)) return kExitBadConfig;
    return busy_ ? kExitBusy : kExitDone;
  }

 private:
  Env& env_;
  std::ostream& out_;
  bool quiet_;
  bool busy_ = false;
  std::vector<std::string> lines_;
  std::vector<std::string> warnings_;
  std::vector<std::string> problems_;
};

// Joins the names whose flag is on with commas, and gives "off" when none is.
std::string Functions(const std::vector<std::pair<bool, const char*>>& functions) {
  std::string out;
  for (const auto& [on, name] : functions) {
    if (on) out += (out.empty() ? "" : ", ") + std::string(name);
  }
  return out.empty() ? "off" : out;
}

void ReportPaths(Report& report, const ConfigRecord& config) {
  report.Line("Paths, as stored and on this host:");
  for (const PathSetting& setting : kPathSettings) {
    const std::string stored = (config.*setting.Field).str();
    std::string state;
    // These two settings name directories; the rest of the table is described as files that a run
    // writes.
    if (setting.Field == &ConfigRecord::NodeBulletinDir || setting.Field == &ConfigRecord::BbsDir) {
      state = report.DirectoryState(stored);
    } else {
      state = report.WrittenState(stored);
    }
    report.Line("  " + Padded(setting.Name(), kCaptionWidth) + " " + state);
  }
}

void ReportModules(Report& report, const RunPlan& plan) {
  const ConfigRecord& c = plan.Config;
  const StatusCells& cells = plan.Cells;
  report.Line("Modules:");
  report.Line("  user module: " + Functions({{cells[kTopUpDn], "top uploaders/downloaders"},
                                             {cells[kTopCall], "top callers/message writers"},
                                             {cells[kBirthday], "birthdays"}}));
  // With the module off its cells are not consulted. A function that depends on another is joined
  // with &&: all-nodes statistics need the log scan, and log backup needs trimming.
  report.Line("  activity module: " +
              (plan.Activity
                   ? Functions({{cells[kActLog], "log scan and node statistics"},
                                {cells[kActLog] && cells[kCombLog], "all-nodes statistics"},
                                {cells[kWhoYest], "who called yesterday"},
                                {cells[kBarChart], "bar chart"},
                                {cells[kTrim], "trimming"},
                                {cells[kTrim] && cells[kLogBackup], "log backup"}})
                   : std::string("off")));
  std::string areas;
  int areaCount = 0;
  for (int a = 1; a <= kMaxArea; ++a) {
    if (c.AreasToProcess[size_t(a - 1)] == 0) continue;
    // The count goes on past 12 while the list stops there: 15 areas give the first 12 numbers and
    // " ... (15 areas)". Area a is found in slot a - 1.
    if (++areaCount <= 12) areas += (areas.empty() ? "" : " ") + std::to_string(a);
  }
  if (areaCount > 12) areas += " ... (" + std::to_string(areaCount) + " areas)";
  report.Line("  file-area module: " + (plan.Files
                                            ? Functions({{cells[kFileList], "file listing"},
                                                         {cells[kTopFiles], "top fifteen files"}}) +
                                                  "; areas " + (areas.empty() ? "none" : areas)
                                            : std::string("off")));
}

void ReportBulletins(Report& report, const RunPlan& plan) {
  report.Line("Bulletins a run writes:");
  if (plan.Bulletins.empty()) report.Line("  none");
  for (const PlannedBulletin& b : plan.Bulletins) {
    report.Line("  " + Padded(b.Setting->Name(), kCaptionWidth) + " " +
                report.WrittenState(b.Name));
  }
  // The plan has no birthday bulletin in this case, so the list above does not show it; this line
  // tells why.
  if (plan.Users && !plan.Birthdays) {
    report.Line("  " + Padded(PathSettingOf(&ConfigRecord::BirthdayPath).Name(), kCaptionWidth) +
                " (empty): not written, Birthday Today is off");
  }
}

// Lists each selected node with the call counts of its log. An ambiguous name, a missing record or
// an unreadable log is recorded and the loop goes on, so one check shows the trouble of several
// nodes.
void ReportNodes(Report& report, Env& env, ConfigFile& file, const RunPlan& plan,
                 const DateTime& now) {
  const ConfigRecord& c = plan.Config;
  const StatusCells& cells = plan.Cells;
  report.Line("Nodes:");
  // Taken once, so that the nodes are judged against the same clock.
  const PackedStamp latest = activity::LatestCountedStamp(now);
  const std::string logDir = c.BbsDir.str();
  bool any = false;
  for (const auto& [n, lookedFor] : activity::SelectedNodes(c.NodesToProcess, logDir)) {
    any = true;
    const std::string node = "Node " + PadLeft(n, 3, '0');
    std::optional<std::string> entry;
    try {
      entry = env.FindEntry(lookedFor);
    } catch (const ProgramError& e) {
      report.Problem(e.what());
      continue;
    }
    if (!entry) {
      report.Line("  " + node + ": no log (" + lookedFor + ")");
      continue;
    }
    // The path is built from the entry that was found, not from the name asked for.
    const std::string logName = logDir + *entry;
    // With the log scan on, the record is tested before the log is opened, since ReadNodeStamps
    // below reads from it.
    if (cells[kActLog] && !file.HoldsNode(n)) {
      report.Line("  " + node + ": the configuration holds no statistics record for it");
      report.Problem(node +
                     ": the configuration file ends before the node's statistics record; "
                     "a run passes the node over (\"Critical Error.  Config file not set "
                     "up correctly!\")");
      continue;
    }
    try {
      TextReader log(env.Open(logName, Access::kRead));
      // The node's own LastStamp and the common latest form the window that separates counted, new
      // and future calls.
      const LogCalls calls = CountCalls(log, file.ReadNodeStamps(n).LastStamp, latest);
      log.Close();
      std::string line = "  " + node + ": " + env.HostPath(logName) + ": " +
                         std::to_string(calls.Calls) + " calls, " + std::to_string(calls.Fresh) +
                         " new";
      if (calls.Future > 0) line += ", " + std::to_string(calls.Future) + " dated in the future";
      report.Line(line);
    } catch (const IoError& e) {
      report.Line("  " + node + ": " + e.path() + ": cannot be read");
      report.Problem(FormatIoError(e));
    }
  }
  if (!any) report.Line("  no node is selected");

  if (c.DaysToTrim == 0) {
    report.Line("Trimming: off");
  } else {
    const CalendarDate today{now.Year, now.Month, now.Day};
    report.Line("Trimming: calls before " + DateText(activity::CutoffDate(today, c.DaysToTrim)) +
                " go (" + std::to_string(c.DaysToTrim) + " days kept)" +
                (cells[kLogBackup] ? ", the untrimmed log kept as ACTIVVRX.nnn" : ""));
  }
}

}  // namespace

// Returns the exit code of the check. Bad arguments lead to the usage screen, as does an area
// option that PlanRun turns down; the other returns go through Finish. The order matters: the
// file's size and version are tested before its main record is read, and makewild.dat is read
// before the databases whose directories it names.
int RunCheck(const std::vector<std::string>& args, std::string_view programPath, Env& env,
             Console& console, std::ostream& out, bool quiet) {
  const RunRequest request = ReadRunRequest(args, env);
  if (request.Usage) return ShowUsage(console, programPath, request.Refusal);
  const CommandLine& line = request.Line;
  const JsonOption& json = request.Json;
  Report report(env, out, quiet);
  const DateTime now = env.Now();

  const EntryInfo found = env.Describe(line.ConfigPath);
  // Anything but a file ends the check here, because the plan is made from the configuration's
  // main record.
  if (found.kind != Kind::kFile) {
    report.Problem(MissingConfigReport(env, found) + " (a run shows the usage screen)");
    return report.Finish();
  }
  // Opened without a lock, so that a check can go on while another program holds the file;
  // LockHolder below only reports who that is.
  ConfigFile file = ConfigFile::Open(env, line.ConfigPath, Access::kRead, ConfigLock::kNone);
  const std::optional<uint16_t> version = file.ReadVersion();
  const int64_t size = file.Size();
  if (auto refusal = ConfigFileRefusal(file.path(), size, version)) {
    report.Problem(*refusal);
    return report.Finish();
  }
  // An empty plan means that the area option was not accepted.
  const std::optional<RunPlan> planned = PlanRun(file.ReadMainRecord(), line);
  if (!planned) return ShowUsage(console, programPath, AreaOptionRefusal(line.OptionText));
  const RunPlan& plan = *planned;
  const ConfigRecord& config = plan.Config;
  const StatusCells& cells = plan.Cells;

  // Counts whole records after the head: the division drops a partial one at the end, and a file
  // no longer than the head has 0.
  const int64_t records =
      size > int64_t(kConfigHeadSize) ? (size - int64_t(kConfigHeadSize)) / kNodeStatsSize : 0;
  report.Line("Configuration file: " + Shown(line.ConfigPath, file.path()) + ": version " +
              VersionText(*version) + ", " + std::to_string(size) + " bytes, " +
              std::to_string(records) + " node records");
  const std::string holder = file.LockHolder();
  report.Line(holder.empty() ? "Lock: free" : "Lock: held by " + holder);
  if (!holder.empty()) {
    // Recorded without returning, so that the rest of the configuration is still checked.
    report.Busy("another program holds the configuration file (" + holder +
                "): a run started now is refused");
  }
  // The search tables are read only from a file that reaches kConfigHeadSize. A shorter file is a
  // problem here only when the activity module is on, as the tables serve that module.
  if (plan.Activity && size < int64_t(kConfigHeadSize)) {
    report.Problem("the configuration file ends before its search tables (" +
                   std::to_string(kConfigHeadSize) + " bytes): the activity module cannot run");
  } else if (plan.Activity) {
    if (auto warning = EmptySpeedTableWarning(plan, file.ReadSearchData())) {
      report.Warning(*warning);
    }
  }

  ReportPaths(report, config);

  bool makewild = false;
  // ReadState sets makewild while the argument of Line is being built, so the flag is ready for
  // the test below.
  report.Line("BBS setup: " + report.ReadState("makewild.dat",
                                               JoinPath(config.BbsDir.view(), bbs_setup::kFileName),
                                               &makewild));
  std::optional<BbsSetup> read;
  // The directories of the two databases come from makewild.dat, so they can be looked at only
  // once it has been read. Each data file is checked only if a module or function that is on calls
  // for it. If ReadBbsSetup throws an IoError, read stays empty and the check goes on.
  if (makewild) try {
      read = ReadBbsSetup(env, config.BbsDir.view());
      const BbsSetup& setup = *read;
      report.Line("  " + setup.BbsName + ", sysop " + setup.SysopFirstName + " " +
                  setup.SysopLastName);
      if (plan.Users) {
        report.Line("  " + report.ReadState("allusers.dat",
                                            JoinPath(setup.UserDataDir, user_record::kFileName)));
      }
      if (plan.Files) {
        report.Line("  " + report.ReadState("allfiles.dat", JoinPath(setup.FileDataDir,
                                                                     file_record::kDatabaseName)));
      }
      if (cells[kFileList]) {
        report.Line("  " +
                    report.ReadState("FileArea.dat", config.BbsDir.str() + area_record::kFileName));
      }
    } catch (const IoError& e) {
      report.Problem(FormatIoError(e));
    }

  ReportModules(report, plan);
  ReportBulletins(report, plan);
  if (json.File) {
    report.Line("JSON document: " + (IsStdoutTarget(*json.File) ? std::string("standard output")
                                                                : report.WrittenState(*json.File)));
    // WrittenState above describes the place; CheckJsonFile decides whether it is refused. Its
    // exception becomes a problem here, so that the remaining checks still take place.
    try {
      CheckJsonFile(env, *json.File);
    } catch (const ProgramError& e) {
      report.Problem(e.what());
    }
  }
  const history::HistoryOptions& kept = request.History;
  if (kept.Dir) report.Line("History: " + env.HostPath(*kept.Dir));
  if (kept.NewFiles) report.Line("New files bulletin: " + report.WrittenState(*kept.NewFiles));
  if (kept.Dir || kept.NewFiles) {
    // Handled like the JSON file: a refused option is one problem among others and does not end
    // the check.
    try {
      history::CheckHistoryOptions(env, kept);
    } catch (const ProgramError& e) {
      report.Problem(e.what());
    }
  }
  // Exactly what stops a run before it changes anything: the same inputs
  // kept from being replaced as a run keeps.
  KeepRunInputsUnreplaced(env, line.ConfigPath, config, read ? &*read : nullptr);
  // Stays empty when PlannedOutputs throws; PlaceProblems then still examines the plan itself.
  std::vector<PlannedOutput> outputs;
  try {
    outputs = PlannedOutputs(env, request, CalendarDate{now.Year, now.Month, now.Day});
  } catch (const ProgramError& e) {
    report.Problem(e.what());  // an ambiguous name
  }
  // The texts are moved out of the temporary result, and Report drops those it already holds, so a
  // finding made earlier is not listed again.
  for (std::string& problem : PlaceProblems(env, plan, outputs)) {
    report.Problem(std::move(problem));
  }
  // Has to come before Close, as it reads node records from the open configuration.
  if (plan.Activity) ReportNodes(report, env, file, plan, now);
  file.Close();
  return report.Finish();
}

}  // namespace vornix
