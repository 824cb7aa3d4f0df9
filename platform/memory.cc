/*
 * Answers how much memory is available from the first source that has a value: the fixed one,
 * /proc/meminfo, sysinfo, then the largest uint64_t.
 */
#include "platform/memory.h"

#include <sys/sysinfo.h>

#include <cstdio>
#include <limits>

namespace vornix {

namespace {

std::optional<uint64_t> fixedAvailable;

// MemAvailable in bytes, or nothing when the line is not there.
std::optional<uint64_t> ReadMemAvailable() {
  std::FILE* f = std::fopen("/proc/meminfo", "re");
  if (f == nullptr) return std::nullopt;
  std::optional<uint64_t> result;
  char line[256];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    unsigned long long kb = 0;
    if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
      // The line counts in units of 1024 bytes: 2048 kB gives 2097152.
      result = uint64_t(kb) * 1024;
      break;
    }
  }
  std::fclose(f);
  return result;
}

}  // namespace

uint64_t AvailableMemory() {
  if (fixedAvailable) return *fixedAvailable;
  if (auto available = ReadMemAvailable()) return *available;
  struct sysinfo info;
  // freeram counts blocks of mem_unit bytes; widening it first keeps the product from overflowing
  // a 32-bit long.
  if (sysinfo(&info) == 0) return uint64_t(info.freeram) * info.mem_unit;
  return std::numeric_limits<uint64_t>::max();
}

void SetFixedAvailableMemory(std::optional<uint64_t> bytes) {
  fixedAvailable = bytes;
}

}  // namespace vornix
