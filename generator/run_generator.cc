#include "generator/run_generator.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "common/bbs_records.h"
#include "common/program_title.h"
#include "common/text.h"
#include "generator/area_option.h"
#include "generator/bbs_setup.h"
#include "generator/command_line.h"
#include "generator/status_screen.h"
#include "platform/dos_path.h"
#include "platform/file.h"

namespace vornix {

namespace {

constexpr int16_t kListSize = 10;
constexpr size_t kShortNameCapacity = 12;

// (cell, switched on) pairs of one module.
using ModuleCells = std::initializer_list<std::pair<int, bool>>;

// Marks the module's switched-on cells as running, gives it the progress
// window, runs it and marks the same cells as done.
void RunModule(Screen& screen, Console& console, ModuleCells cells,
               const std::function<void()>& module) {
  for (auto [cell, on] : cells) {
    if (on) MarkCell(screen, cell, kMarkRunning);
  }
  OpenProgressWindow(screen);
  console.Flush();
  module();
  for (auto [cell, on] : cells) {
    if (on) MarkCell(screen, cell, kMarkDone);
  }
  console.Flush();
}

std::string Path(std::string_view dir, std::string_view name) {
  return Cut(std::string(dir) + std::string(name), PathText::kCapacity);
}

}  // namespace

int ShowUsage(Console& console, std::string_view programPath) {
  console.PrintLine("");
  console.PrintLine(std::string(kProgramTitle) + std::string(kProgramCredit));
  console.PrintLine(kHelpLine);
  console.PrintLine("");
  console.PrintLine("  Usage : " + std::string(programPath) + " [config.cfg]");
  console.PrintLine("");
  console.PrintLine("");
  return kExitUsage;
}

ConfigRecord LoadConfigRecord(std::string_view configName) {
  File file = File::Open(configName, Access::kRead);
  std::array<uint8_t, kConfigRecordSize> bytes;
  file.ReadExact(bytes.data(), bytes.size());
  file.Close();
  return ConfigRecord::Decode(bytes);
}

int RunGenerator(const std::vector<std::string>& args, std::string_view programPath, Screen& screen,
                 Console& console, const GeneratorModules& modules) {
  screen.SetObserver(&console);
  const CommandLine line = ParseCommandLine(args);
  if (line.usage) return ShowUsage(console, programPath);
  const std::string shortName = Cut(ShortName(line.ConfigName), kShortNameCapacity);
  if (!EntryExists(line.ConfigPath)) return ShowUsage(console, programPath);

  ConfigRecord config = LoadConfigRecord(line.ConfigPath);
  // DirectVideo changes only how the screen is written, never what it shows.
  const BbsSetup setup = ReadBbsSetup(config.BbsDir.view());
  if (line.AreaOption && !ApplyAreaOption(line.OptionText, config)) {
    return ShowUsage(console, programPath);
  }
  const ConfigRecord& c = config;
  const StatusCells cells = FillStatusCells(c);

  console.ShowScreen(screen);
  DrawStatusFrame(screen, shortName);
  DrawStatusGrid(screen, cells, PadLeft(c.DaysToTrim, 3, ' '));
  if (IsSet(c.DirectVideo)) MarkCell(screen, 8, kMarkDone);
  console.Flush();

  const bool topUpDn = IsSet(c.TopUpDn), topCallers = IsSet(c.TopCallers),
             birthday = IsSet(c.BirthdayToday);
  if (birthday || topUpDn || topCallers) {
    RunModule(screen, console, {{3, topUpDn}, {4, topCallers}, {10, birthday}}, [&] {
      std::array<std::string, 10> excludeNames;
      for (size_t i = 0; i < excludeNames.size(); ++i) excludeNames[i] = c.ExcludeNames[i].str();
      modules.users(kListSize, setup.UserExtraDwords, c.TopUpDnPath.str(), c.TopCallsPath.str(),
                    c.BirthdayPath.str(), Path(setup.UserDataDir, user_record::kFileName),
                    excludeNames, topUpDn, topCallers, screen);
    });
  }

  // CombinedLog alone does not start the activity module.
  const bool scan = IsSet(c.ScanActivityLog), combined = IsSet(c.CombinedLog),
             whoYest = IsSet(c.WhoCalledYesterday), trim = c.DaysToTrim != 0,
             backup = IsSet(c.BackupLogs);
  if (scan || trim || whoYest || backup) {
    RunModule(screen, console, {{5, scan}, {6, combined}, {7, whoYest}, {11, trim}, {12, backup}},
              [&] {
                modules.activity(line.ConfigPath, c.BbsDir.str(),
                                 Path(c.NodeBulletinDir.view(), c.BulletinPrefix.view()),
                                 c.WhoYestPath.str(), scan, combined, whoYest, backup, c.DaysToTrim,
                                 c.NodesToProcess, screen);
              });
  }

  const bool fileLister = IsSet(c.FileLister), topFiles = IsSet(c.TopFiles);
  if (fileLister || topFiles) {
    RunModule(screen, console, {{1, fileLister}, {2, topFiles}}, [&] {
      modules.files(c.BbsDir.str(), Path(setup.FileDataDir, file_record::kDatabaseName),
                    c.FileListPath.str(), c.TopFilesPath.str(), topFiles, fileLister,
                    c.AreasToProcess, setup.BbsName,
                    setup.SysopFirstName + " " + setup.SysopLastName, screen);
    });
  }

  console.HideScreen();
  screen.SetFullWindow();
  screen.SetAttribute(0x07);
  screen.Clear();
  screen.WriteLine();
  screen.WriteLine(kClosingLine);
  console.PrintLine("");
  console.PrintLine(kClosingLine);
  return kExitDone;
}

}  // namespace vornix
