#include "upgrade/run_upgrade.h"

#include <array>
#include <vector>

#include "common/bytes.h"
#include "common/config_record.h"
#include "common/program_title.h"
#include "common/text.h"
#include "platform/file.h"
#include "upgrade/convert_config.h"
#include "upgrade/old_config_record.h"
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

int RunUpgrade(const std::vector<std::string>& args, const std::string& programPath,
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
  const std::string shortName = ConfigShortNameOf(configName);
  const std::string backupName = BackupNameFor(shortName);

  if (CanOpenForReading(backupName)) {
    out << "  " << backupName << " exists already.  Please back this file up or remove it\n";
    out << "before running this update.\n";
    return usage();
  }

  out << "Reading in old config file: " << shortName << '\n';
  if (!EntryExists(configName)) return usage();

  File old = File::Open(configName, Access::kRead);
  // A short file is no error: what is missing reads as zeros.
  std::array<uint8_t, kOldConfigRecordSize> oldRecord{};
  old.Read(oldRecord.data(), oldRecord.size());
  const uint16_t version = GetU16(&oldRecord[old_config::kVersion]);
  if (version == kConfigVersion) {
    out << "Hey.  I am already a v4.1 config file.  Quit trying to upgrade\n";
    out << "me twice.  I wouldn't work very well!!\n";
    return usage();
  }
  if (version < old_config::kFirstVersion || version > old_config::kLastVersion) {
    old.Close();
    out << "Invalid Config File!!!!\n";
    out << '\n';
    return usage();
  }

  File temp = File::Create(kUpgradeTempName);
  const ConfigRecord fresh = ConvertOldConfig(oldRecord);
  out << "Writing new data to Vornixnt.tmp\n";
  const auto freshBytes = fresh.Encode();
  temp.Write(freshBytes.data(), freshBytes.size());

  std::array<uint8_t, kSearchDataSize> searchData{};
  old.Read(searchData.data(), searchData.size());
  temp.Write(searchData.data(), searchData.size());

  // Only whole node records are copied: a node has statistics only when its
  // whole record is present, so a short tail is dropped.
  std::array<uint8_t, kNodeStatsSize> node{};
  while (!old.AtEnd()) {
    if (old.Read(node.data(), node.size()) < node.size()) break;
    out << "Date Num is: " << GetI32(node.data()) << '\n';
    temp.Write(node.data(), node.size());
  }

  old.Close();
  out << '\n';
  temp.Close();

  out << "Rename " << configName << " to " << backupName << ".\n";
  RenameFile(configName, backupName);
  out << "Rename Vornixnt.tmp to " << shortName << ".\n";
  RenameFile(kUpgradeTempName, shortName);

  out << "   Conversion finished.  You're all set.\n";
  out << "   Thank you for Using Vornix - a product of Brellan BBS!\n";
  out << "Size of Cfg is " << kOldConfigRecordSize << '\n';
  out << "Size of NewCfg is " << kConfigRecordSize << '\n';
  out << "Size of Data is " << kNodeStatsSize << '\n';
  out << "Size of Desc is " << kSearchDataSize << '\n';
  return 0;
}

}  // namespace vornix
