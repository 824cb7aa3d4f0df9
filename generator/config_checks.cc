/*
 * Words the objections to a configuration and works out which bulletins a run will write. The
 * functions return their findings as text or lists; an empty optional or an empty list means no
 * objection. PlannedBulletins derives the names from the settings and the status cells, and
 * BulletinNameProblems then takes that list and asks the host about each name that is not empty.
 */
#include "generator/config_checks.h"

#include <cerrno>

#include "common/config_layout.h"
#include "common/text.h"
#include "platform/dos_path.h"

namespace vornix {

namespace {

constexpr std::string_view kNothingChanged = "; nothing was changed.";

}  // namespace

std::string VersionText(uint16_t version) {
  const std::string number = " (" + std::to_string(version) + ")";
  // The old layout has to be singled out first: 450 is 0x01C2, which the byte rule below would
  // show as 1.19. By that rule 1034 (0x040A) gives 4.1.
  if (IsOldLayoutVersion(version)) return "4.0" + number;
  return std::to_string(version >> 8) + "." + std::to_string((version & 0xFF) / 10) + number;
}

std::optional<std::string> ConfigFileRefusal(const std::string& hostPath, int64_t size,
                                             std::optional<uint16_t> version) {
  const std::string file = "The configuration file " + hostPath;
  // Version is tested before size, so a short file of the old layout still gets the upgrade
  // advice. Without a version both version tests are skipped and the size decides.
  if (version && IsOldLayoutVersion(*version)) {
    return file + " is of version " + VersionText(*version) +
           ", the layout before this one: run vornixupd on it first" + std::string(kNothingChanged);
  }
  if (version && !IsAcceptedVersion(*version)) {
    return file + " is of version " + VersionText(*version) +
           ", which vornix does not read (it reads version 4.1, " +
           std::to_string(kFirstAcceptedVersion) + " to " + std::to_string(kLastAcceptedVersion) +
           ")" + std::string(kNothingChanged);
  }
  if (size < int64_t(kConfigRecordSize)) {
    return file + " holds " + std::to_string(size) + (size == 1 ? " byte" : " bytes") +
           ", fewer than its main record (" + std::to_string(kConfigRecordSize) + ")" +
           std::string(kNothingChanged);
  }
  return std::nullopt;
}

std::string MissingConfigLine(const EntryInfo& found) {
  std::string why;
  if (found.kind == EntryInfo::Kind::kDirectory) {
    why = "is a directory";
  } else if (found.error == ENOENT || found.error == ENOTDIR) {
    why = found.reason.empty() ? "not found" : "not found (" + found.reason + ")";
  } else {
    why = "not readable (" + found.reason + ")";
  }
  return "Configuration file " + found.hostPath + ": " + why;
}

std::vector<PlannedBulletin> PlannedBulletins(const ConfigRecord& c, const StatusCells& cells) {
  using enum StatusCell;
  std::vector<PlannedBulletin> planned;
  auto add = [&](PathText ConfigRecord::*field, std::string name) {
    planned.push_back({&PathSettingOf(field), std::move(name)});
  };
  if (cells[kBirthday] || cells[kTopUpDn] || cells[kTopCall]) {
    if (cells[kTopUpDn]) add(&ConfigRecord::TopUpDnPath, c.TopUpDnPath.str());
    if (cells[kTopCall]) add(&ConfigRecord::TopCallsPath, c.TopCallsPath.str());
    add(&ConfigRecord::BirthdayPath, c.BirthdayPath.str());
  }
  // Trimming or log backup alone opens this block, which matters for the bar chart: its cell has
  // no effect unless one of these four is set.
  if (cells[kActLog] || cells[kTrim] || cells[kWhoYest] || cells[kLogBackup]) {
    // Cut before the number goes on, so a long directory and prefix cannot push out the node
    // number or the extension; the finished name may run seven characters past the capacity.
    const std::string stem =
        Cut(c.NodeBulletinDir.str() + c.BulletinPrefix.str(), PathText::kCapacity);
    if (cells[kActLog]) {
      for (int n = 1; n <= kMaxNode; ++n) {
        if (c.NodesToProcess[size_t(n - 1)] != 0) {
          add(&ConfigRecord::NodeBulletinDir, stem + PadLeft(n, 3, '0') + ".BBS");
        }
      }
      if (cells[kCombLog]) add(&ConfigRecord::NodeBulletinDir, stem + "000.BBS");
    }
    if (cells[kWhoYest]) add(&ConfigRecord::WhoYestPath, c.WhoYestPath.str());
    if (cells[kBarChart]) add(&ConfigRecord::BarChartPath, c.BarChartPath.str());
  }
  if (cells[kFileList]) add(&ConfigRecord::FileListPath, c.FileListPath.str());
  if (cells[kTopFiles]) add(&ConfigRecord::TopFilesPath, c.TopFilesPath.str());
  return planned;
}

std::vector<std::string> BulletinNameProblems(Env& env,
                                              const std::vector<PlannedBulletin>& planned) {
  std::vector<std::string> problems;
  for (const PlannedBulletin& b : planned) {
    const std::string name(b.Setting->Name());
    if (b.Name.empty()) {
      problems.push_back(name + " is empty");
      continue;
    }
    const EntryInfo info = env.Describe(b.Name);
    if (EndsWithSeparator(b.Name) || info.kind == EntryInfo::Kind::kDirectory) {
      problems.push_back(name + " names a directory: " + info.hostPath);
    }
  }
  return problems;
}

}  // namespace vornix
