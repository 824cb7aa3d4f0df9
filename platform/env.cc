#include "platform/env.h"

#include <sched.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "platform/dos_path.h"

namespace vornix {

namespace {

// MemAvailable of /proc/meminfo in bytes, or nothing when the line is not there.
std::optional<uint64_t> ReadMemAvailable() {
  std::FILE* f = std::fopen("/proc/meminfo", "re");
  if (f == nullptr) return std::nullopt;
  std::optional<uint64_t> result;
  char line[256];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    unsigned long long kb = 0;
    if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
      result = uint64_t(kb) * 1024;
      break;
    }
  }
  std::fclose(f);
  return result;
}

// The most threads VORNIX_THREADS may ask for.
constexpr unsigned kMostThreads = 256;

}  // namespace

void Env::KeepUnreplaced(std::string_view dosName) {
  if (dosName.empty()) return;
  try {
    std::string path = HostPath(dosName);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return;
    inputs_.push_back({std::move(path), FileId{st.st_dev, st.st_ino}});
  } catch (...) {
    // A name that is ambiguous names no one file to keep.
  }
}

void Env::CheckReplacement(std::string_view dosName) const {
  File::CheckReplacement(dosName, Unreplaceable());
}

File HostEnv::Open(std::string_view dosName, Access access) {
  return File::Open(dosName, access);
}

File HostEnv::Create(std::string_view dosName) {
  return File::Create(dosName);
}

File HostEnv::CreateReplacement(std::string_view dosName) {
  return File::CreateReplacement(dosName, Unreplaceable());
}

void HostEnv::Rename(std::string_view from, std::string_view to) {
  RenameFile(from, to);
}

void HostEnv::Erase(std::string_view dosName) {
  EraseFile(dosName);
}

std::optional<std::string> HostEnv::FindEntry(std::string_view dosName) {
  return vornix::FindEntry(dosName);
}

bool HostEnv::CanOpenForReading(std::string_view dosName) {
  return vornix::CanOpenForReading(dosName);
}

bool HostEnv::IsDirectory(std::string_view dosName) {
  return vornix::IsDirectory(dosName);
}

EntryInfo HostEnv::Describe(std::string_view dosName) {
  return DescribeEntry(dosName);
}

DateTime HostEnv::Now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  DateTime now;
  now.Year = local.tm_year + 1900;
  now.Month = local.tm_mon + 1;
  now.Day = local.tm_mday;
  now.Hour = local.tm_hour;
  now.Minute = local.tm_min;
  now.Second = local.tm_sec;
  return now;
}

uint64_t HostEnv::AvailableMemory() {
  if (auto available = ReadMemAvailable()) return *available;
  struct sysinfo info;
  if (sysinfo(&info) == 0) return uint64_t(info.freeram) * info.mem_unit;
  return std::numeric_limits<uint64_t>::max();
}

unsigned HostEnv::Threads() {
  if (const char* wanted = std::getenv("VORNIX_THREADS")) {
    char* end = nullptr;
    const unsigned long n = std::strtoul(wanted, &end, 10);
    if (*wanted >= '0' && *wanted <= '9' && *end == '\0' && n >= 1)
      return unsigned(std::min<unsigned long>(n, kMostThreads));
  }
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return unsigned(std::max(1, CPU_COUNT(&cpus)));
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online >= 1 ? unsigned(online) : 1;
}

}  // namespace vornix
