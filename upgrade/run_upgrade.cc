#include "upgrade/run_upgrade.h"

#include <optional>

#include "common/config_captions.h"
#include "common/config_layout.h"
#include "common/exit_codes.h"
#include "common/program_title.h"
#include "common/program_version.h"
#include "common/text.h"
#include "common/usage_refusal.h"
#include "platform/config_file.h"
#include "platform/directory.h"
#include "platform/dos_path.h"
#include "platform/file.h"
#include "platform/io_error.h"
#include "platform/program_error.h"
#include "upgrade/convert_config.h"
#include "upgrade/new_config_file.h"
#include "upgrade/old_config_file.h"
#include "upgrade/old_config_record.h"
#include "upgrade/put_in_place.h"
#include "upgrade/upgrade_failure.h"
#include "upgrade/upgrade_names.h"

namespace vornix {

const char* const kUpgradeHelp =
    "Usage: vornixupd [config.cfg]\n"
    "       vornixupd /?\n"
    "       vornixupd --help | --version\n"
    "\n"
    "Upgrades a Vornix 4.0 configuration file (VORNIXNT.CFG in the current\n"
    "directory unless config.cfg names another; the name contains CFG) to\n"
    "version 4.1. The new file takes the old file's name in the old file's\n"
    "directory, and the old file is kept beside it as the backup, its last three\n"
    "letters changed to OLD (VORNIXNT.OLD).\n"
    "\n"
    "  /?          the usage screen\n"
    "  --help      this help\n"
    "  --version   the version\n"
    "\n"
    "Exit codes: 0 converted; 1 usage screen (also a file that is missing, of\n"
    "version 4.1 already or of no version 4.0, or a backup that exists already);\n"
    "2, 3, 4, 5, 17, 100, 101 a file operation failed, by its DOS error number\n"
    "(see vornix --help); 75 another program holds the configuration; 78 a name\n"
    "matches several files that differ only in letter case, or the new file's\n"
    "name is taken by one in another case; 255 out of memory, or a fault of the\n"
    "program itself.\n"
    "\n"
    "See man vornixupd.\n";

namespace {

// The settings the old layout lacked that a board needs set, named as the
// Paths dialog shows them, on one line when any is empty.
void WriteEmptySettingsLine(const ConfigRecord& record, std::ostream& out) {
  std::string empty;
  for (PathText ConfigRecord::*field : {&ConfigRecord::BirthdayPath, &ConfigRecord::BarChartPath}) {
    if (!(record.*field).view().empty()) continue;
    if (!empty.empty()) empty += ", ";
    empty += std::string(PathSettingOf(field).Name());
  }
  if (empty.empty()) return;
  out << "New settings of 4.1 left empty: " << empty
      << "; set them with vornixcfg (Setup, Paths, F5).\n";
}

}  // namespace

void ShowUpgradeUsage(std::ostream& out, const std::string& programPath) {
  out << '\n';
  out << kUpgradeTitle << kProgramCredit << '\n';
  out << "       This file updates v4.0 config file to v4.1 config file.\n";
  out << kHelpLine << '\n';
  out << '\n';
  out << "  Usage : " << programPath << " [config.cfg]\n";
  out << "\n\n";
}

int RunUpgrade(Env& env, const std::vector<std::string>& args, const std::string& programPath,
               std::ostream& out, std::ostream& err) {
  auto usage = [&](std::string_view refusal = {}) {
    ShowUpgradeUsage(out, programPath);
    if (!refusal.empty()) {
      out.flush();
      err << EscapeControls(UsageRefusalLine("vornixupd", refusal)) << '\n';
    }
    return 1;
  };
  for (const std::string& arg : args) {
    if (arg == "--help") {
      out << kUpgradeHelp;
      return 0;
    }
  }
  for (const std::string& arg : args) {
    if (arg == "--version") {
      out << VersionLine("vornixupd") << '\n';
      return 0;
    }
  }

  // The name as typed is the file; upper-cased it is what the lines show.
  std::string configName = kDefaultConfigName;
  if (!args.empty()) {
    if (args.size() > 1) return usage("more than one argument: " + args[0] + " " + args[1]);
    if (args[0] == "/?") return usage();
    configName = Cut(args[0], 67);
    if (!Contains(UpperCase(configName), "CFG")) {
      return usage(args[0].starts_with("-")
                       ? "unknown option " + args[0]
                       : "the configuration file's name must contain CFG: " + args[0]);
    }
  }
  const std::optional<std::string> hostName = env.FindEntry(configName);
  const UpgradeNames names = NamesFor(configName, hostName ? *hostName : std::string());

  if (env.CanOpenForReading(names.backupPath())) {
    out << "  " << names.shownBackupName
        << " exists already.  Please back this file up or remove it\n";
    out << "before running this update.\n";
    return usage();
  }

  out << "Reading in old config file: " << names.shownShortName << '\n';
  if (!env.EntryExists(configName))
    return usage("the configuration file " + configName + " is not there");
  // The new file takes the short name in the old file's directory once the
  // old file has moved away. An entry there that differs from it only in
  // letter case would be taken for that name (a new name matches an existing
  // entry in another case), and the last rename would stop the upgrade.
  for (const std::string& entry : env.ListDirectory(names.dir)) {
    if (entry != names.shortName && SameNameIgnoringCase(entry, names.shortName)) {
      throw ProgramError(kExitBadConfig,
                         "The new configuration file " + names.shortName + " would be taken for " +
                             entry + " in " +
                             (names.dir.empty() ? "the current directory" : names.dir) +
                             "; nothing was changed: rename or remove " + entry + " first.");
    }
  }

  // Held from the read to the renames: no other program of the system
  // changes the file meanwhile, and one that tries is refused.
  ConfigFile held = ConfigFile::Open(env, configName, Access::kRead, ConfigLock::kExclusive);
  const OldConfig old = ReadOldConfig(env, configName);
  // Every version the editor takes for this layout's is one.
  if (IsAcceptedVersion(old.version())) {
    out << "Hey.  I am already a v4.1 config file.  Quit trying to upgrade\n";
    out << "me twice.  I wouldn't work very well!!\n";
    return usage();
  }
  if (old.version() < old_config::kFirstVersion || old.version() > old_config::kLastVersion) {
    out << "Invalid Config File!!!!\n";
    out << '\n';
    return usage();
  }

  const NewConfig fresh = ConvertOldFile(old);
  try {
    WriteNewConfig(env, names.tempPath(), fresh, out);
  } catch (const IoError& error) {
    throw UnchangedAfter(env, names, error);
  }
  PutNewConfigInPlace(env, names, out);
  // The conversion is complete; the handle only held the lock and was never
  // written, so a failed close of it loses nothing.
  try {
    held.Close();
  } catch (const IoError&) {
  }

  out << "   Conversion finished.  You're all set.\n";
  out << "   Thank you for Using Vornix - a product of Brellan BBS!\n";
  out << "Size of Cfg is " << kOldConfigRecordSize << '\n';
  out << "Size of NewCfg is " << kConfigRecordSize << '\n';
  out << "Size of Data is " << kNodeStatsSize << '\n';
  out << "Size of Desc is " << kSearchDataSize << '\n';
  WriteEmptySettingsLine(fresh.head.Main, out);
  return 0;
}

}  // namespace vornix
