#include "generator/activity/node_log.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "common/config_record.h"
#include "generator/activity/call_block.h"
#include "generator/activity/stats_bulletin.h"
#include "generator/activity/trim_log.h"
#include "platform/file.h"

namespace vornix {

namespace {

constexpr std::string_view kCriticalError = "Critical Error.  Config file not set up correctly!";

// Reads up to n bytes of the node's record at the file's position; bytes
// missing at the end of the file read as 0.
NodeStats ReadRecord(File& config, size_t n) {
  std::array<uint8_t, kNodeStatsSize> bytes{};
  size_t got = config.Read(bytes.data(), n);
  return NodeStats::Decode(std::span<const uint8_t>(bytes.data(), got));
}

// Without scan the record stays untouched, but its two stamps still decide
// which calls are new for the who-called list; a missing record counts as 0.
void ReadStampsOnly(const std::string& configName, int node, NodeStats& newCalls) {
  File config = File::Open(configName, Access::kRead);
  int64_t offset = NodeStatsOffset(node);
  NodeStats stamps;
  if (offset < config.Size()) {
    config.Seek(offset);
    stamps = ReadRecord(config, 8);
  }
  config.Close();
  newCalls.SinceStamp = stamps.SinceStamp;
  newCalls.LastStamp = stamps.LastStamp;
}

}  // namespace

SearchData ReadSearchData(const std::string& configName) {
  File config = File::Open(configName, Access::kRead);
  config.Seek(kSearchDataOffset);
  std::array<uint8_t, kSearchDataSize> bytes;
  config.ReadExact(bytes.data(), bytes.size());
  config.Close();
  return SearchData::Decode(bytes);
}

bool ProcessNodeLog(const std::string& configName, const std::string& logName,
                    const std::string& bulletinName, const SearchData& search, NodeStats& history,
                    NodeStats& newCalls, int node, CallerList& callers, bool scan, bool backup,
                    int trimDays, Screen& screen) {
  const int64_t offset = NodeStatsOffset(node);
  // With scan the configuration file stays open until the record is written back.
  std::optional<File> config;
  if (scan) {
    config.emplace(File::Open(configName, Access::kReadWrite));
    if (offset >= config->Size()) {
      screen.InfoLine(kCriticalError);
      config->Close();
      return false;
    }
    config->Seek(offset);
    history = ReadRecord(*config, kNodeStatsSize);
    newCalls.SinceStamp = history.SinceStamp;
    newCalls.LastStamp = history.LastStamp;
  } else {
    ReadStampsOnly(configName, node, newCalls);
  }

  TextReader log(logName);
  // Whatever comes before the first separator belongs to no call.
  SkipPastSeparator(log);
  while (!log.AtEnd()) ReadCallBlock(log, search, newCalls, node, callers);
  log.Close();

  // The log is read completely before it is trimmed.
  if (trimDays > 0) TrimLog(logName, trimDays, backup, screen);
  if (!scan) return false;

  FinishDayAverages(newCalls);
  MergeNodeStats(newCalls, history);
  // The record is written back before the bulletin, so its history columns
  // include this run.
  std::array<uint8_t, kNodeStatsSize> bytes = history.Encode();
  config->Seek(offset);
  config->Write(bytes.data(), bytes.size());
  config->Close();
  WriteStatsBulletin(bulletinName, newCalls, history, search, node, false);
  return true;
}

}  // namespace vornix
