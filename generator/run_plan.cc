#include "generator/run_plan.h"

#include <algorithm>
#include <utility>

#include "common/text.h"
#include "generator/activity/process_activity_logs.h"
#include "generator/area_option.h"
#include "generator/config_checks.h"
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
    if (plan.Birthdays) add(&ConfigRecord::BirthdayPath, c.BirthdayPath.str());
  }
  if (plan.Activity) {
    if (cells[kActLog]) {
      for (int n = 1; n <= kMaxNode; ++n) {
        if (c.NodesToProcess[size_t(n - 1)] != 0) {
          add(&ConfigRecord::NodeBulletinDir, activity::NodeBulletinName(plan.BulletinStem, n));
        }
      }
      if (cells[kCombLog]) {
        add(&ConfigRecord::NodeBulletinDir, activity::NodeBulletinName(plan.BulletinStem, 0));
      }
    }
    if (cells[kWhoYest]) add(&ConfigRecord::WhoYestPath, c.WhoYestPath.str());
    if (plan.BarChart) add(&ConfigRecord::BarChartPath, c.BarChartPath.str());
  }
  if (cells[kFileList]) add(&ConfigRecord::FileListPath, c.FileListPath.str());
  if (cells[kTopFiles]) add(&ConfigRecord::TopFilesPath, c.TopFilesPath.str());
  return planned;
}

// The directory dir as the host has it, named without its closing separator
// (except a root); "" is the current directory.
EntryInfo DescribeDirectory(Env& env, std::string dir) {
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

// The first reason the bulletin could not be written, or "".
std::string BulletinProblem(Env& env, const PlannedBulletin& b) {
  const std::string setting(b.Setting->Name());
  if (b.Name.empty()) return setting + " is empty";
  const EntryInfo info = env.Describe(b.Name);
  if (EndsWithSeparator(b.Name) || info.kind == Kind::kDirectory) {
    return setting + " names a directory: " + info.hostPath;
  }
  const std::string why = DirectoryProblem(DirectoryOfName(env, b.Name));
  return why.empty() ? "" : setting + ": " + why;
}

}  // namespace

RunRequest ReadRunRequest(const std::vector<std::string>& args, Env& env) {
  RunRequest request;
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

std::string MissingConfigReport(Env& env, const EntryInfo& found) {
  std::string here;
  try {
    here = AbsoluteDirectory(env, ".");
    if (here.size() > 1 && here.ends_with('/')) here.pop_back();
  } catch (const IoError&) {
    // The current directory is gone: the line names what it can.
  }
  return MissingConfigLine(found, here);
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  return Cut(std::string(dir) + std::string(name), PathText::kCapacity);
}

std::optional<RunPlan> PlanRun(ConfigRecord config, const CommandLine& line) {
  using enum StatusCell;
  if (line.AreaOption && !ApplyAreaOption(line.OptionText, config)) return std::nullopt;
  RunPlan plan;
  plan.Config = std::move(config);
  const ConfigRecord& c = plan.Config;
  const StatusCells& cells = plan.Cells = FillStatusCells(c);
  plan.Users = cells[kBirthday] || cells[kTopUpDn] || cells[kTopCall];
  plan.Activity = cells[kActLog] || cells[kTrim] || cells[kWhoYest] || cells[kLogBackup];
  plan.BarChart = plan.Activity && cells[kBarChart];
  plan.Files = cells[kFileList] || cells[kTopFiles];
  plan.Birthdays = plan.Users && (cells[kBirthday] || !c.BirthdayPath.view().empty());
  plan.BulletinStem = JoinPath(c.NodeBulletinDir.view(), c.BulletinPrefix.view());
  plan.Bulletins = PlannedBulletins(plan);
  return plan;
}

std::vector<std::string> PlaceProblems(Env& env, const RunPlan& plan,
                                       const std::optional<std::string>& jsonFile) {
  std::vector<std::string> problems;
  auto add = [&problems](std::string problem) {
    if (!problem.empty() &&
        std::find(problems.begin(), problems.end(), problem) == problems.end()) {
      problems.push_back(std::move(problem));
    }
  };
  // An ambiguous name is a problem of its own.
  auto looking = [&add](auto&& look) {
    try {
      look();
    } catch (const ProgramError& e) {
      add(e.what());
    }
  };
  for (const PlannedBulletin& b : plan.Bulletins) {
    looking([&] { add(BulletinProblem(env, b)); });
  }
  if (plan.Activity && plan.Config.DaysToTrim > 0) {
    // The trimmed log, its backup and the temporaries lie beside the log.
    looking([&] {
      const EntryInfo info = DescribeDirectory(env, plan.Config.BbsDir.str());
      if (info.kind == Kind::kDirectory && !info.writable) {
        add(std::string(PathSettingOf(&ConfigRecord::BbsDir).Name()) + ": the directory " +
            info.hostPath + " is not writable, so the logs cannot be trimmed");
      }
    });
  }
  if (jsonFile && !IsStdoutTarget(*jsonFile)) {
    // A missing directory or a directory as the name is refused with the
    // command line (CheckJsonFile).
    looking([&] {
      const EntryInfo dir = env.Describe(DirectoryOf(env.HostPath(*jsonFile)));
      if (dir.kind == Kind::kDirectory && !dir.writable) {
        add("--json: the directory " + dir.hostPath + " is not writable");
      }
    });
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
  if (std::any_of(speeds.begin(), speeds.end(), [](const auto& s) { return !s.view().empty(); })) {
    return std::nullopt;
  }
  return "The speed table is empty (set it in vornixcfg, Setup, Baud Data): every call is "
         "counted under no speed";
}

}  // namespace vornix
