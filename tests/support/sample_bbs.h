// Sample BBSes made by the sample maker: a small one written into any
// directory (the fuzz targets' fixed files), and one in a temporary directory
// with its calls up to the host's clock, on which the built programs run
// under limits (the reliability tests).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/config_record.h"
#include "common/stamp.h"
#include "tests/support/temp_dir.h"

namespace vornix::testing {

struct SampleSize {
  int nodes = 2;
  uint64_t users = 40;
  uint64_t files = 60;
  int areas = 3;
  int days = 3;
  int64_t callsPerNode = 24;
  uint64_t seed = 13;
};

// Writes a sample BBS of that size into dir (an existing directory, ending
// in "/"), its calls running up to now.
void WriteSampleBbs(const std::string& dir, const SampleSize& size, const DateTime& now);

// Every file under a directory, by its path relative to it.
using Snapshot = std::map<std::string, std::string>;

class SampleBbs {
 public:
  explicit SampleBbs(const SampleSize& size = {});

  // The directory as the configuration names it, ending in "/".
  std::string Root() const { return dir.path() + "/"; }
  std::string ConfigPath() const { return dir / "VORNIXNT.CFG"; }

  ConfigRecord Config() const;
  // Replaces the main record; the rest of the file stays as it is.
  void SetConfig(const ConfigRecord& config) const;

  Snapshot Take() const;
  // Writes a one-line "previous" text into every bulletin the configuration
  // names, so that a run's effect on each one shows.
  void PlantPreviousBulletins() const;
  std::vector<std::string> BulletinNames() const;

  LimitedResult RunVornix(const RunLimits& limits = {}) const;

  TempDir dir;
  SampleSize size;
};

// "Runtime error <code>: <description>: <hostPath>", then "  reason: <reason>"
// when one is given, and nothing else on stderr.
std::string ErrorLine(int code, std::string_view hostPath, std::string_view reason = {});
// True when stderr tells of a sanitizer finding (only a sanitized build prints these).
bool SanitizerReported(const std::string& err);

// The text of a bulletin planted by PlantPreviousBulletins.
inline constexpr std::string_view kPrevious = "previous bulletin\r\n";

}  // namespace vornix::testing
