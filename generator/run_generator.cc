#include "generator/run_generator.h"

#include <array>
#include <exception>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "common/bbs_records.h"
#include "common/program_title.h"
#include "common/text.h"
#include "common/usage_refusal.h"
#include "generator/activity/scan/log_read_ahead.h"
#include "generator/area_option.h"
#include "generator/bbs_setup.h"
#include "generator/command_line.h"
#include "generator/config_checks.h"
#include "generator/history/history_run.h"
#include "generator/json_option.h"
#include "generator/report/run_report.h"
#include "generator/run_inputs.h"
#include "generator/run_plan.h"
#include "generator/run_report_parts.h"
#include "generator/status_screen.h"
#include "platform/bulletin_writer.h"
#include "platform/config_file.h"
#include "platform/dos_path.h"
#include "platform/file.h"
#include "platform/program_error.h"
#include "platform/run_context.h"
#include "platform/standard_output.h"

namespace vornix {

namespace {

constexpr int16_t kListSize = 10;
constexpr size_t kShortNameCapacity = 12;

// Marks the module's switched-on cells as running, gives it the progress
// window, runs it and marks the same cells as done.
void RunModule(Screen& screen, Console& console, const StatusCells& on,
               std::initializer_list<StatusCell> cells, const std::function<void()>& module) {
  for (StatusCell cell : cells) {
    if (on[cell]) MarkCell(screen, cell, kMarkRunning);
  }
  OpenProgressWindow(screen);
  console.Flush();
  module();
  for (StatusCell cell : cells) {
    if (on[cell]) MarkCell(screen, cell, kMarkDone);
  }
  console.Flush();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out;
}

}  // namespace

int ShowUsage(Console& console, std::string_view programPath, std::string_view refusal) {
  console.PrintLine("");
  console.PrintLine(std::string(kProgramTitle) + std::string(kProgramCredit));
  console.PrintLine(kHelpLine);
  console.PrintLine("");
  console.PrintLine("  Usage : " + std::string(programPath) + " [config.cfg]");
  console.PrintLine("");
  console.PrintLine("");
  if (!refusal.empty()) console.ErrorLine(UsageRefusalLine("vornix", refusal));
  return kExitUsage;
}

int RunGenerator(const std::vector<std::string>& args, std::string_view programPath, Env& env,
                 Screen& screen, Console& console, const GeneratorModules& modules) {
  // The run looks each directory of its names up once.
  const CachedDirectories paths(env);
  screen.SetObserver(&console);
  const RunRequest request = ReadRunRequest(args, env);
  if (request.Usage) return ShowUsage(console, programPath, request.Refusal);
  const CommandLine& line = request.Line;
  const JsonOption& json = request.Json;
  const std::string shortName = Cut(ShortName(line.ConfigName), kShortNameCapacity);
  // No configuration file: the usage screen, and a line saying what was looked for.
  const EntryInfo found = env.Describe(line.ConfigPath);
  if (found.kind != EntryInfo::Kind::kFile) {
    ShowUsage(console, programPath);
    console.ErrorLine(MissingConfigReport(env, found));
    return kExitUsage;
  }

  // Read-write, falling back to reading: a run that writes no node record
  // works on a read-only file (one that does is refused below, with the
  // places it writes).
  ConfigFile configFile =
      ConfigFile::Open(env, line.ConfigPath, Access::kReadWrite, ConfigLock::kExclusive);
  // A file of another layout would be damaged by the records written into it.
  if (auto refusal =
          ConfigFileRefusal(configFile.path(), configFile.Size(), configFile.ReadVersion())) {
    throw ProgramError(kExitBadConfig, *refusal);
  }
  ConfigRecord config = configFile.ReadMainRecord();
  // The run's one reading of the clock: every bulletin and the trimming use it.
  const RunContext run{env, env.Now()};
  // DirectVideo changes only how the screen is written, never what it shows.
  const BbsSetup setup = ReadBbsSetup(env, config.BbsDir.view());
  const std::optional<RunPlan> planned = PlanRun(std::move(config), line);
  if (!planned) return ShowUsage(console, programPath, AreaOptionRefusal(line.OptionText));
  const RunPlan& plan = *planned;
  const ConfigRecord& c = plan.Config;
  const StatusCells& cells = plan.Cells;
  // No bulletin, nor the JSON report, takes the place of a file the run reads.
  KeepRunInputsUnreplaced(env, line.ConfigPath, c, &setup);
  using enum StatusCell;
  // Every place the run will write can be written, before anything is:
  // what --check reports as problems stops the run here. The writes check
  // again, for what changes meanwhile.
  if (const std::vector<std::string> problems =
          PlaceProblems(env, plan, PlannedOutputs(env, request, run.Today()));
      !problems.empty()) {
    throw ProgramError(kExitBadConfig, Joined(problems));
  }
  if (json.File) CheckJsonFile(env, *json.File);
  history::CheckHistoryOptions(env, request.History);
  // What earlier runs kept: read now, before anything changes.
  history::HistoryRun historyRun(env, request.History, run.Today());
  // The search data, read ahead for the read-ahead of the logs and the
  // warning below; a file too short for it stops the run only when the
  // module starts, after the user bulletins.
  std::optional<SearchData> search;
  if (plan.Activity) {
    try {
      search = configFile.ReadSearchData();
    } catch (const std::exception&) {
      // Met again, in its place, when the module starts.
    }
  }
  if (search) {
    if (auto warning = EmptySpeedTableWarning(plan, *search)) console.ErrorLine(*warning);
  }
  // What the modules computed, for --json.
  report::RunReport report;
  report.RunTime = run.Now;
  report.BbsName = setup.BbsName;

  console.ShowScreen(screen);
  DrawStatusFrame(screen, shortName);
  DrawStatusGrid(screen, cells, PadLeft(c.DaysToTrim, 3, ' '));
  if (cells[StatusCell::kDirVideo]) MarkCell(screen, StatusCell::kDirVideo, kMarkDone);
  console.Flush();

  // The activity module's job, as the configuration asks.
  auto activityJob = [&] {
    activity::ActivityJob job;
    // The search data is read when the module starts: a file too short for
    // it stops the run there, after the user bulletins.
    job.Search = search ? *search : configFile.ReadSearchData();
    job.LogDir = c.BbsDir.str();
    job.BulletinStem = plan.BulletinStem;
    job.WhoYestPath = c.WhoYestPath.str();
    job.BarChartPath = c.BarChartPath.str();
    job.Scan = cells[kActLog];
    job.Combined = cells[kCombLog];
    job.WhoCalled = cells[kWhoYest];
    job.BarChart = plan.BarChart;
    job.Backup = cells[kLogBackup];
    job.TrimDays = c.DaysToTrim;
    job.Nodes = c.NodesToProcess;
    job.CountChart = historyRun.Keeps();
    job.StoredDays = historyRun.StoredDays();
    return job;
  };
  // The node logs are read on the other threads while the user bulletins are
  // made: reading changes no file, and the module takes what was read only
  // when it is of the logs it finds at each node's turn. Whatever stops this
  // start is met again, in its place, when the module starts.
  std::unique_ptr<activity::LogReadAhead> readAhead;
  if (plan.Activity) {
    try {
      readAhead = activity::StartLogReadAhead(run, configFile, activityJob());
    } catch (const std::exception&) {
      // Started again with the module.
    }
  }

  if (plan.Users) {
    RunModule(screen, console, cells, {kTopUpDn, kTopCall, kBirthday}, [&] {
      users::UsersJob job;
      job.ListSize = kListSize;
      job.ExtraDwords = setup.UserExtraDwords;
      job.UserFile = JoinPath(setup.UserDataDir, user_record::kFileName);
      job.TopUpDnPath = c.TopUpDnPath.str();
      job.TopCallsPath = c.TopCallsPath.str();
      job.BirthdayPath = c.BirthdayPath.str();
      job.Birthdays = plan.Birthdays;
      for (size_t i = 0; i < job.ExcludeNames.size(); ++i) {
        job.ExcludeNames[i] = c.ExcludeNames[i].str();
      }
      job.TopUpDn = cells[kTopUpDn];
      job.TopCallers = cells[kTopCall];
      AddUsersPart(report, job, modules.Users(run, job, screen));
    });
  }

  // A node's record beyond the end of the configuration: the run goes on,
  // and ends with kExitIncomplete.
  bool incomplete = false;
  if (plan.Activity) {
    const std::initializer_list<StatusCell> activityCells = {kActLog,   kCombLog, kWhoYest,
                                                             kBarChart, kTrim,    kLogBackup};
    RunModule(screen, console, cells, activityCells, [&] {
      const activity::ActivityJob job = activityJob();
      if (!readAhead) readAhead = activity::StartLogReadAhead(run, configFile, job);
      const activity::ActivityResult result =
          modules.Activity(run, configFile, job, readAhead.get(), screen);
      incomplete = result.Incomplete;
      // The report copies every listed call: only a run that writes it does.
      if (json.File || historyRun.Keeps()) AddActivityPart(report, job, result);
      historyRun.TakeChart(result.Chart);
    });
    readAhead.reset();
  }

  if (plan.Files) {
    RunModule(screen, console, cells, {kFileList, kTopFiles}, [&] {
      files::FilesJob job;
      job.BbsDir = c.BbsDir.str();
      job.FileDatabase = JoinPath(setup.FileDataDir, file_record::kDatabaseName);
      job.FileListPath = c.FileListPath.str();
      job.TopFilesPath = c.TopFilesPath.str();
      job.FileLister = cells[kFileList];
      job.TopFiles = cells[kTopFiles];
      job.Areas = c.AreasToProcess;
      job.BbsName = setup.BbsName;
      job.SysopName = setup.SysopFirstName + " " + setup.SysopLastName;
      job.KeepListed = historyRun.Keeps();
      files::FilesResult result = modules.Files(run, job, screen);
      historyRun.TakeListing(result.Listed);
      AddFilesPart(report, result);
    });
  }

  configFile.Close();
  // Only a complete run writes its figures; a stop before here leaves an
  // older document as it was. Standard output gets it once the screen is
  // given back, before the closing line.
  const bool toStdout = json.File && IsStdoutTarget(*json.File);
  std::string document;
  if (json.File) document = report::RunReportJson(report);
  if (json.File && !toStdout) WriteWholeBulletin(env, *json.File, document);
  // The new files' bulletin, then the day's document last of all: a run
  // that stops before it leaves the history as it was.
  historyRun.Finish(report);
  console.HideScreen();
  screen.SetFullWindow();
  screen.SetAttribute(0x07);
  screen.Clear();
  screen.WriteLine();
  screen.WriteLine(kClosingLine);
  if (toStdout) WriteToStandardOutput(document);
  console.PrintLine("");
  console.PrintLine(kClosingLine);
  return incomplete ? kExitIncomplete : kExitDone;
}

}  // namespace vornix
