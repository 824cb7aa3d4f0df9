/*
 * Supplies the host side of Env: files, clock, memory and processor count. The calls that take a
 * DOS-style name go through the shared names_, so a cache of directories turned on there serves
 * them all, while host-path calls go straight to the platform functions. Those that add, move or
 * remove a name also hold a PathChange on names_ meanwhile. The list of kept files is filled by
 * KeepUnreplaced and consulted by the one-name forms of CreateReplacement and CheckReplacement, so
 * a file must be kept before the replacement it should stop.
 */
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
    // A space in the format matches any run of blanks, and other lines convert nothing and return
    // 0. A figure of 2048 gives 2048 * 1024 = 2097152 bytes.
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
    std::optional<FileFacts> facts = FactsOf(path);
    if (!facts) return;
    // Both are needed: the id recognises this file under any name, and the path lets a later check
    // look again at what the name stands for by then.
    inputs_.push_back({std::move(path), facts->id});
  } catch (...) {
    // A name that is ambiguous names no one file to keep.
  }
}

void Env::CheckReplacement(std::string_view dosName) {
  // Goes through the virtual form, so a wrapper that overrides it sees this call too.
  CheckReplacement(dosName, Unreplaceable());
}

void HostEnv::CheckReplacement(std::string_view dosName, std::span<const KeptFile> sources) {
  File::CheckReplacement(names_, dosName, sources);
}

void HostEnv::CacheDirectories(bool on) {
  names_.CacheDirectories(on);
}

File HostEnv::Open(std::string_view dosName, Access access) {
  return File::Open(names_, dosName, access);
}

File HostEnv::Create(std::string_view dosName) {
  return File::Create(names_, dosName);
}

File HostEnv::CreateReplacement(std::string_view dosName, std::span<const KeptFile> sources) {
  return File::CreateReplacement(names_, dosName, sources);
}

void HostEnv::Rename(std::string_view from, std::string_view to) {
  RenameFile(names_, from, to);
}

void HostEnv::Erase(std::string_view dosName) {
  EraseFile(names_, dosName);
}

std::optional<std::string> HostEnv::FindEntry(std::string_view dosName) {
  // The qualifier is needed: inside the class the bare name finds this member and hides the free
  // function.
  return vornix::FindEntry(names_, dosName);
}

bool HostEnv::CanOpenForReading(std::string_view dosName) {
  return vornix::CanOpenForReading(names_, dosName);
}

bool HostEnv::IsDirectory(std::string_view dosName) {
  return vornix::IsDirectory(names_, dosName);
}

EntryInfo HostEnv::Describe(std::string_view dosName) {
  return DescribeEntry(names_, dosName);
}

std::vector<std::string> HostEnv::ListDirectory(std::string_view dosName) {
  return vornix::ListDirectory(names_, dosName);
}

void HostEnv::MakeDirectories(std::string_view dosName) {
  vornix::MakeDirectories(names_, dosName);
}

void HostEnv::SyncDirectoryOf(std::string_view dosName) {
  vornix::SyncDirectoryOf(names_, dosName);
}

std::string HostEnv::HostPath(std::string_view dosName) {
  return names_.HostPath(dosName);
}

LiveFile HostEnv::OpenLive(const std::string& hostPath, LiveAccess access) {
  switch (access) {
    case LiveAccess::kRead:
      return LiveFile::OpenForReading(hostPath);
    case LiveAccess::kAppend:
      return LiveFile::OpenForAppending(hostPath);
    case LiveAccess::kUpdate:
      break;
  }
  return LiveFile::OpenForUpdate(hostPath);
}

LiveFile HostEnv::CreateNew(const std::string& hostPath, bool append) {
  // Lives until the function is left, so it spans the whole operation, even one that throws.
  const PathChange change(&names_, hostPath);
  return LiveFile::CreateNew(hostPath, append);
}

void HostEnv::LinkFile(const std::string& existing, const std::string& newName) {
  const PathChange change(&names_, newName);
  vornix::LinkFile(existing, newName);
}

void HostEnv::LinkOpenFile(const LiveFile& file, const std::string& newName) {
  const PathChange change(&names_, newName);
  vornix::LinkOpenFile(file, newName);
}

void HostEnv::ReplaceName(const std::string& from, const std::string& to) {
  // Both names change: from goes away and to gets another file.
  const PathChange change(&names_, from, to);
  vornix::ReplaceName(from, to);
}

bool HostEnv::RemoveName(const std::string& hostPath) {
  const PathChange change(&names_, hostPath);
  return vornix::RemoveName(hostPath);
}

void HostEnv::SyncDirectory(const std::string& dir) {
  vornix::SyncDirectory(dir);
}

std::optional<FileFacts> HostEnv::FactsOf(const std::string& hostPath) {
  return vornix::FactsOf(hostPath);
}

std::optional<FileFacts> HostEnv::LinkFactsOf(const std::string& hostPath) {
  return vornix::LinkFactsOf(hostPath);
}

std::optional<std::string> HostEnv::ResolvedPath(const std::string& hostPath) {
  return vornix::ResolvedPath(hostPath);
}

std::optional<FileFacts> HostEnv::FactsOfOpenFile(const File& file) {
  // Asks by descriptor, because the path of an unfinished replacement names the target, not the
  // temporary file being written.
  return vornix::FactsOfOpenFile(file.descriptor());
}

OpenElsewhere HostEnv::FileOpenElsewhere(const FileId& id) {
  return vornix::FileOpenElsewhere(id.dev, id.ino);
}

DateTime HostEnv::Now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  DateTime now;
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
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
  // freeram counts units of mem_unit bytes, hence the product.
  if (sysinfo(&info) == 0) return uint64_t(info.freeram) * info.mem_unit;
  return std::numeric_limits<uint64_t>::max();
}

unsigned HostEnv::Threads() {
  if (const char* wanted = std::getenv("VORNIX_THREADS")) {
    char* end = nullptr;
    const unsigned long n = std::strtoul(wanted, &end, 10);
    // strtoul alone would skip blanks and accept a sign, turning "-1" into a huge number, so the
    // first character must be a digit. "8x" and "0" fall through to the processor count; "1000"
    // gives 256.
    if (*wanted >= '0' && *wanted <= '9' && *end == '\0' && n >= 1)
      return unsigned(std::min<unsigned long>(n, kMostThreads));
  }
  cpu_set_t cpus;
  // This respects a process bound to some processors; the count of those online is used only when
  // the call fails.
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return unsigned(std::max(1, CPU_COUNT(&cpus)));
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online >= 1 ? unsigned(online) : 1;
}

}  // namespace vornix
