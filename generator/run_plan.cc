/*
 * Turns the arguments and the configuration record into a plan of what a run will write, and finds
 * what would keep it from writing there. ReadRunRequest takes the arguments apart, PlanRun fixes
 * the switched-on cells, the module gates and the bulletin names, and PlaceProblems checks those
 * names together with the files PlannedOutputs derives from the options. The plan holds the
 * configuration as changed by the area option, so later steps must read the record in the plan.
 * Problems come back as text for the caller to print or throw.
 */
#include "generator/run_plan.h"

#include <algorithm>
#include <utility>

#include "common/text.h"
#include "generator/activity/process_activity_logs.h"
#include "generator/activity/scan/node_log.h"
#include "generator/area_option.h"
#include "generator/config_checks.h"
#include "generator/history/history_day.h"
#include "generator/history/history_dir.h"
#include "platform/absolute_dir.h"
#include "platform/dos_path.h"
#include "platform/host_paths.h"
#include "platform/io_error.h"
#include "platform/live_file.h"
#include "platform/program_error.h"

namespace vornix {

namespace {

using Kind = EntryInfo::Kind;

std::vector<PlannedBulletin> PlannedBulletins(const RunPlan& plan) {
  using enum StatusCell;
  const ConfigRecord& c = plan.Config;
  const StatusCells& cells = plan.Cells;
  std::vector<PlannedBulletin> planned;
  auto add = [&](PathText ConfigRecord::*field, std::string name) {
    planned.push_back({&PathSettingOf(field), std::move(name)});
  };
  if (plan.Users) {
    if (cells[kTopUpDn]) add(&ConfigRecord::TopUpDnPath, c.TopUpDnPath.str());
    if (cells[kTopCall]) add(&ConfigRecord::TopCallsPath, c.TopCallsPath.str());
    // Birthdays can be on with its cell off, when a path is set. With the cell on and no path, the
    // empty name still goes in, so that BulletinProblem can report it.
    if (plan.Birthdays) add(&ConfigRecord::BirthdayPath, c.BirthdayPath.str());
  }
  if (plan.Activity) {
    if (cells[kActLog]) {
      for (int n = 1; n <= kMaxNode; ++n) {
        if (c.NodesToProcess[size_t(n - 1)] != 0) {
          add(&ConfigRecord::NodeBulletinDir, activity::NodeBulletinName(plan.BulletinStem, n));
        }
      }
      // Number 0 names the combined bulletin, which is planned only along with the node scan: with
      // kActLog off, kCombLog adds nothing.
      if (cells[kCombLog]) {
        add(&ConfigRecord::NodeBulletinDir, activity::NodeBulletinName(plan.BulletinStem, 0));
      }
    }
    if (cells[kWhoYest]) add(&ConfigRecord::WhoYestPath, c.WhoYestPath.str());
    if (plan.BarChart) add(&ConfigRecord::BarChartPath, c.BarChartPath.str());
  }
  // Either cell alone switches plan.Files on, so the gate needs no test here.
  if (cells[kFileList]) add(&ConfigRecord::FileListPath, c.FileListPath.str());
  if (cells[kTopFiles]) add(&ConfigRecord::TopFilesPath, c.TopFilesPath.str());
  return planned;
}

// The directory dir as the host has it, named without its closing separator
// (except a root); "" is the current directory.
EntryInfo DescribeDirectory(Env& env, std::string dir) {
  // "C:\BBS\" becomes "C:\BBS", while "C:\" keeps its separator, since a bare "C:" means the
  // current directory of that drive. The size test keeps a lone separator whole.
  if (dir.size() > 1 && EndsWithSeparator(dir) && dir[dir.size() - 2] != ':') dir.pop_back();
  return env.Describe(dir.empty() ? "." : dir);
}

// The directory a file named name lies in.
EntryInfo DirectoryOfName(Env& env, std::string_view name) {
  return DescribeDirectory(env, SplitPath(name).dir);
}

// Why a file could not be made in the directory dir; empty when it can.
std::string DirectoryProblem(const EntryInfo& dir) {
  const std::string named = "the directory " + dir.hostPath;
  if (dir.kind == Kind::kFile) return dir.hostPath + " is a file, not a directory";
  if (dir.kind != Kind::kDirectory) return named + " does not exist";
  if (!dir.writable) return named + " is not writable";
  return "";
}

// What the replacing write of name would refuse, as "host path: reason"
// (the platform's own check), or "".
std::string ReplacementProblem(Env& env, const std::string& name) {
  try {
    // The check answers by throwing. Only IoError becomes text here; the general DOS wording for
    // its code serves when it carries no reason of its own.
    env.CheckReplacement(name);
  } catch (const IoError& e) {
    return e.path() + ": " + (e.reason().empty() ? DescribeDosError(e.code()) : e.reason());
  }
  return "";
}

// The first reason the bulletin could not be written, or "".
std::string BulletinProblem(Env& env, const PlannedBulletin& b) {
  const std::string setting(b.Setting->Name());
  if (b.Name.empty()) return setting + " is empty";
  const EntryInfo info = env.Describe(b.Name);
  // A trailing separator counts as a directory even when nothing of that name exists yet.
  if (EndsWithSeparator(b.Name) || info.kind == Kind::kDirectory) {
    return setting + " names a directory: " + info.hostPath;
  }
  std::string why = DirectoryProblem(DirectoryOfName(env, b.Name));
  // Asked only once the directory is fit, so one cause gives one message.
  if (why.empty()) why = ReplacementProblem(env, b.Name);
  return why.empty() ? "" : setting + ": " + why;
}

// The first reason an option's file could not be written, or "". A missing
// directory or a directory as the name is refused with the command line.
std::string OutputProblem(Env& env, const PlannedOutput& output) {
  const EntryInfo dir = env.Describe(DirectoryOf(env.HostPath(output.Name)));
  if (dir.kind != Kind::kDirectory || env.IsDirectory(output.Name)) return "";
  if (!dir.writable) return output.Option + ": the directory " + dir.hostPath + " is not writable";
  const std::string why = ReplacementProblem(env, output.Name);
  return why.empty() ? "" : output.Option + ": " + why;
}

bool AnyNodeSelected(const ConfigRecord& c) {
  return std::any_of(c.NodesToProcess.begin(), c.NodesToProcess.end(),
                     [](uint8_t n) { return n != 0; });
}

// The trimming writes its temporaries and the backup beside the file a
// node's log stands for: where a link leads the log out of the BBS
// directory, that directory must be writable too. "" when it is.
std::string TrimDirectoryProblem(Env& env, const std::string& bbsDir, int node) {
  const std::string logName = activity::NodeLogName(bbsDir, node);
  // A selected node without a log has nothing to trim, so it raises no problem.
  const std::optional<std::string> entry = env.FindEntry(logName);
  if (!entry) return "";
  const std::string host = env.HostPath(bbsDir + *entry);
  const std::optional<std::string> real = env.ResolvedPath(host);
  if (!real) return "";
  const std::string realDir = DirectoryOf(*real);
  // A log that really lies in the BBS directory is covered by the check of that directory in
  // PlaceProblems. A link from there to a file in /logs goes on, and /logs itself must be
  // writable. A BBS directory that cannot be resolved compares unequal, so the check goes on then
  // too.
  if (realDir == env.ResolvedPath(env.HostPath(bbsDir.empty() ? "." : bbsDir))) return "";
  const EntryInfo dir = env.Describe(realDir);
  if (dir.kind != Kind::kDirectory || dir.writable) return "";
  return std::string(PathSettingOf(&ConfigRecord::BbsDir).Name()) + ": " + host + " leads to " +
         *real + ", and the directory " + realDir +
         " is not writable, so the log cannot be trimmed";
}

}  // namespace

RunRequest ReadRunRequest(const std::vector<std::string>& args, Env& env) {
  RunRequest request;
  // Each parser passes what it did not take to the next through Rest, and the first refusal ends
  // the chain. Line is then left unfilled, so callers must look at Usage before using it.
  request.Json = TakeJsonOption(args);
  if (request.Json.Refused) {
    request.Usage = true;
    request.Refusal = request.Json.Refusal;
    return request;
  }
  request.History = history::TakeHistoryOptions(request.Json.Rest);
  if (request.History.Refused) {
    request.Usage = true;
    request.Refusal = request.History.Refusal;
    return request;
  }
  request.Line = ParseCommandLine(request.History.Rest, [&env](const std::string& argument) {
    return NamesConfigFile(env, argument);
  });
  request.Usage = request.Line.Usage;
  request.Refusal = request.Line.Refusal;
  return request;
}

std::vector<PlannedOutput> PlannedOutputs(Env& env, const RunRequest& request,
                                          const CalendarDate& today) {
  std::vector<PlannedOutput> outputs;
  const JsonOption& json = request.Json;
  const history::HistoryOptions& kept = request.History;
  if (json.File && !IsStdoutTarget(*json.File)) outputs.push_back({"--json", *json.File});
  if (kept.NewFiles) outputs.push_back({"--new-files", *kept.NewFiles});
  if (kept.Dir) {
    // The file name depends on the day, so today must come from the run's own clock reading; a
    // second reading past midnight would check another day's file.
    outputs.push_back(
        {"--history", history::HistoryDir(env, *kept.Dir).PathOf(history::DayFileName(today))});
  }
  return outputs;
}

std::string MissingConfigReport(Env& env, const EntryInfo& found) {
  std::string here;
  try {
    here = AbsoluteDirectory(env, ".");
    // A root "/" stays as it is; other directories lose the closing slash. If the lookup throws,
    // here stays empty.
    if (here.size() > 1 && here.ends_with('/')) here.pop_back();
  } catch (const IoError&) {
    // The current directory is gone: the line names what it can.
  }
  return MissingConfigLine(found, here);
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  // No separator is put in, so dir must bring its own: "C:\BBS" and "X" give "C:\BBSX". PlanRun
  // relies on this plain joining to put the bulletin prefix after its directory. A result beyond
  // the capacity is cut without notice.
  return Cut(std::string(dir) + std::string(name), PathText::kCapacity);
}

std::optional<RunPlan> PlanRun(ConfigRecord config, const CommandLine& line) {
  using enum StatusCell;
  // Must come before the cells are filled, as they are worked out from the changed record. A
  // refused option is the one case without a plan.
  if (line.AreaOption && !ApplyAreaOption(line.OptionText, config)) return std::nullopt;
  RunPlan plan;
  plan.ConfigName = line.ConfigPath;
  plan.Config = std::move(config);
  // config has been moved from by now, so everything below reads the plan's record.
  const ConfigRecord& c = plan.Config;
  const StatusCells& cells = plan.Cells = FillStatusCells(c);
  plan.Users = cells[kBirthday] || cells[kTopUpDn] || cells[kTopCall];
  // kCombLog and kBarChart are absent because neither starts the module by itself: a bar chart
  // switched on alone leaves BarChart false.
  plan.Activity = cells[kActLog] || cells[kTrim] || cells[kWhoYest] || cells[kLogBackup];
  plan.BarChart = plan.Activity && cells[kBarChart];
  plan.Files = cells[kFileList] || cells[kTopFiles];
  plan.Birthdays = plan.Users && (cells[kBirthday] || !c.BirthdayPath.view().empty());
  plan.BulletinStem = JoinPath(c.NodeBulletinDir.view(), c.BulletinPrefix.view());
  // Comes last because it reads the gates and the stem set above.
  plan.Bulletins = PlannedBulletins(plan);
  return plan;
}

std::vector<std::string> PlaceProblems(Env& env, const RunPlan& plan,
                                       const std::vector<PlannedOutput>& outputs) {
  std::vector<std::string> problems;
  auto add = [&problems](std::string problem) {
    // Node bulletins share one setting and directory, so ten nodes with an unwritable directory
    // give the same text ten times; it is kept once, in the order found.
    if (!problem.empty() &&
        std::find(problems.begin(), problems.end(), problem) == problems.end()) {
      problems.push_back(std::move(problem));
    }
  };
  // An ambiguous name is a problem of its own.
  auto looking = [&add](auto&& look) {
    // The exception ends this one look only, so the places after it are still checked and one pass
    // can gather several problems.
    try {
      look();
    } catch (const ProgramError& e) {
      add(e.what());
    }
  };
  const ConfigRecord& c = plan.Config;
  for (const PlannedBulletin& b : plan.Bulletins) {
    looking([&] { add(BulletinProblem(env, b)); });
  }
  for (const PlannedOutput& output : outputs) {
    looking([&] { add(OutputProblem(env, output)); });
  }
  if (plan.Cells[StatusCell::kActLog] && AnyNodeSelected(c)) {
    // The scan writes each node's record into the configuration file.
    looking([&] {
      const EntryInfo info = env.Describe(plan.ConfigName);
      if (info.kind == Kind::kFile && !info.writable) {
        add("the configuration file " + info.hostPath +
            " is not writable: a run cannot write the node statistics");
      }
    });
  }
  if (plan.Activity && c.DaysToTrim > 0) {
    // The trimmed log, its backup and the temporaries lie beside the log.
    looking([&] {
      const EntryInfo info = DescribeDirectory(env, c.BbsDir.str());
      if (info.kind == Kind::kDirectory && !info.writable) {
        add(std::string(PathSettingOf(&ConfigRecord::BbsDir).Name()) + ": the directory " +
            info.hostPath + " is not writable, so the logs cannot be trimmed");
      }
    });
    for (int n = 1; n <= kMaxNode; ++n) {
      if (c.NodesToProcess[size_t(n - 1)] == 0) continue;
      // Each node gets a look of its own, so an ambiguous log name for one does not hide the
      // problems of the next.
      looking([&] { add(TrimDirectoryProblem(env, c.BbsDir.str(), n)); });
    }
  }
  return problems;
}

std::optional<std::string> EmptySpeedTableWarning(const RunPlan& plan, const SearchData& search) {
  if (!plan.Cells[StatusCell::kActLog]) return std::nullopt;
  const auto& nodes = plan.Config.NodesToProcess;
  if (std::all_of(nodes.begin(), nodes.end(), [](uint8_t n) { return n == 0; })) {
    return std::nullopt;
  }
  const auto& speeds = search.BaudSearch;
  // One filled entry is enough to silence the warning, whichever place in the table it has.
  if (std::any_of(speeds.begin(), speeds.end(), [](const auto& s) { return !s.view().empty(); })) {
    return std::nullopt;
  }
  return "The speed table is empty (set it in vornixcfg, Setup, Baud Data): every call is "
         "counted under no speed";
}

}  // namespace vornix
