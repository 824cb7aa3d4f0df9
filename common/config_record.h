// ConfigRecord: the main record of the configuration file (its layout is in
// config_layout.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/config_layout.h"
#include "common/text.h"

namespace vornix {

using PathText = Text<67>;

struct ConfigRecord {
  uint16_t Version = 0;
  // Booleans are kept as their stored bytes (any non-zero value is true).
  uint8_t FileLister = 0;
  uint8_t TopFiles = 0;
  uint8_t TopUpDn = 0;
  uint8_t TopCallers = 0;
  uint8_t ScanActivityLog = 0;
  uint8_t CombinedLog = 0;
  uint8_t WhoCalledYesterday = 0;
  uint8_t DirectVideo = 0;
  uint8_t RunBarChart = 0;
  uint8_t BirthdayToday = 0;
  uint8_t BackupLogs = 0;
  std::array<uint8_t, 5> Reserved1{};
  uint8_t DaysToTrim = 0;
  int32_t Reserved2 = 0;
  uint16_t Reserved3 = 0;
  std::array<Text<25>, 10> ExcludeNames{};
  // Index 0 is entry 1: NodesToProcess[n - 1] selects node n.
  std::array<uint8_t, 255> NodesToProcess{};
  // Index 0 is entry 1: AreasToProcess[a - 1] selects area a.
  std::array<uint8_t, 999> AreasToProcess{};
  Text<5> BulletinPrefix{};
  PathText FileListPath{};
  PathText TopUpDnPath{};
  PathText TopCallsPath{};
  PathText NodeBulletinDir{};
  PathText WhoYestPath{};
  PathText TopFilesPath{};
  PathText BarChartPath{};
  PathText BirthdayPath{};
  PathText BbsDir{};
  std::array<PathText, 5> ReservedPaths{};

  // REQUIRES: bytes.size() >= kConfigRecordSize.
  static ConfigRecord Decode(std::span<const uint8_t> bytes);
  std::array<uint8_t, kConfigRecordSize> Encode() const;
  bool operator==(const ConfigRecord&) const = default;
};

inline bool IsSet(uint8_t boolean) {
  return boolean != 0;
}

}  // namespace vornix
