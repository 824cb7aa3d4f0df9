#include "upgrade/run_upgrade.h"

#include "common/config_layout.h"
#include "common/program_title.h"
#include "common/text.h"
#include "platform/config_file.h"
#include "platform/file.h"
#include "upgrade/convert_config.h"
#include "upgrade/new_config_file.h"
#include "upgrade/old_config_file.h"
#include "upgrade/old_config_record.h"
#include "upgrade/put_in_place.h"
#include "upgrade/upgrade_names.h"

namespace vornix {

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
               std::ostream& out) {
  auto usage = [&] {
    ShowUpgradeUsage(out, programPath);
    return 1;
  };

  std::string configName = kDefaultConfigName;
  if (!args.empty()) {
    if (args.size() > 1 || args[0] == "/?") return usage();
    configName = UpperCase(Cut(args[0], 67));
    if (!Contains(configName, "CFG")) return usage();
  }
  const UpgradeNames names = NamesFor(configName);

  if (env.CanOpenForReading(names.backupName)) {
    out << "  " << names.backupName << " exists already.  Please back this file up or remove it\n";
    out << "before running this update.\n";
    return usage();
  }

  out << "Reading in old config file: " << names.shortName << '\n';
  if (!env.EntryExists(configName)) return usage();

  // Held from the read to the renames: no other program of the system
  // changes the file meanwhile, and one that tries is refused.
  ConfigFile held = ConfigFile::Open(env, configName, Access::kRead, ConfigLock::kExclusive);
  const OldConfig old = ReadOldConfig(env, configName);
  if (old.version() == kConfigVersion) {
    out << "Hey.  I am already a v4.1 config file.  Quit trying to upgrade\n";
    out << "me twice.  I wouldn't work very well!!\n";
    return usage();
  }
  if (old.version() < old_config::kFirstVersion || old.version() > old_config::kLastVersion) {
    out << "Invalid Config File!!!!\n";
    out << '\n';
    return usage();
  }

  WriteNewConfig(env, kUpgradeTempName, ConvertOldFile(old), out);
  PutNewConfigInPlace(env, names, out);
  held.Close();

  out << "   Conversion finished.  You're all set.\n";
  out << "   Thank you for Using Vornix - a product of Brellan BBS!\n";
  out << "Size of Cfg is " << kOldConfigRecordSize << '\n';
  out << "Size of NewCfg is " << kConfigRecordSize << '\n';
  out << "Size of Data is " << kNodeStatsSize << '\n';
  out << "Size of Desc is " << kSearchDataSize << '\n';
  return 0;
}

}  // namespace vornix
