/*
 * Turns the modification time that env reports for a DOS name into local calendar fields.
 */
#include "platform/file_time.h"

#include <ctime>

namespace vornix {

std::optional<DateTime> FileWrittenAt(Env& env, std::string_view dosName) {
  if (dosName.empty()) return std::nullopt;
  const std::optional<FileFacts> facts = env.FactsOf(env.HostPath(dosName));
  if (!facts) return std::nullopt;
  std::tm local{};
  time_t seconds = time_t(facts->writtenAt);
  if (::localtime_r(&seconds, &local) == nullptr) return std::nullopt;
  // tm_year counts from 1900 and tm_mon from 0, so 99 and 0 become 1999 and 1.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace vornix
