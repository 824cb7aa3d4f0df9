/*
 * Looks a name up through HostPath and splits its modification time into local calendar fields.
 */
#include "platform/file_time.h"

#include <sys/stat.h>

#include <ctime>

#include "platform/dos_path.h"

namespace vornix {

std::optional<DateTime> FileWrittenAt(std::string_view dosName) {
  if (dosName.empty()) return std::nullopt;
  struct stat st;
  if (::stat(HostPath(dosName).c_str(), &st) != 0) return std::nullopt;
  std::tm local{};
  time_t seconds = st.st_mtim.tv_sec;
  if (::localtime_r(&seconds, &local) == nullptr) return std::nullopt;
  // tm counts years from 1900 and months from 0: 99 and 0 become 1999 and 1.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace vornix
