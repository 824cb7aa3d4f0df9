// vornixsample's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/stamp.h"

namespace vornix::sample {

struct SampleOptions {
  std::string dir;
  int nodes = 4;
  uint64_t users = 200;
  uint64_t files = 500;
  int areas = 10;
  int days = 10;
  std::optional<int64_t> callsPerNode;  // default: 20 a day
  uint64_t seed = 1;
  std::optional<DateTime> now;  // default: the host clock
  bool force = false;           // write into a directory that is not empty

  int64_t CallsPerNode() const { return callsPerNode ? *callsPerNode : int64_t(days) * 20; }
};

struct ConfigOnlyOptions {
  std::string name;
  std::string bbsDir = "\\";
};

struct SampleCommand {
  enum class Kind { kSample, kConfigOnly, kHelp, kVersion };
  Kind kind = Kind::kSample;
  SampleOptions sample;
  ConfigOnlyOptions config;
  std::string error;  // set when the command line is refused
};

SampleCommand ParseSampleCommand(const std::vector<std::string>& args);

// "YYYY-MM-DD HH:MM" -> date and time (seconds 0), or nothing when malformed.
std::optional<DateTime> ParseNowText(const std::string& text);

extern const char* const kSampleUsage;

}  // namespace vornix::sample
