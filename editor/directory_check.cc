#include "editor/directory_check.h"

#include "common/config_record.h"
#include "platform/dos_path.h"
#include "platform/file.h"

namespace vornix {

namespace {

bool IsPathEnd(char c) {
  return c == '\\' || c == '/' || c == ':';
}

// "\", "X:" and "X:\": the root of a drive, which has no "." entry.
bool IsRoot(std::string_view dir) {
  if (dir.size() == 1) return IsSeparator(dir[0]);
  if (dir.size() >= 2 && dir[1] == ':')
    return dir.size() == 2 || (dir.size() == 3 && IsSeparator(dir[2]));
  return false;
}

bool StartsWithIgnoringCase(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() &&
         SameNameIgnoringCase(name.substr(0, prefix.size()), prefix);
}

}  // namespace

const std::array<CheckedPath, 9> kCheckedPaths = {{
    {config_offset::kFileListPath, "Path\\Name File list", false},
    {config_offset::kTopUpDnPath, "Path\\Name Top ul/dl", false},
    {config_offset::kTopCallsPath, "Path\\Name Top calls", false},
    {config_offset::kNodeBulletinDir, "Path for VRNIX???.BBS", true},
    {config_offset::kWhoYestPath, "Path\\Name Who Yest", false},
    {config_offset::kTopFilesPath, "Path\\Name Top 15 Files", false},
    {config_offset::kBarChartPath, "Path\\Name Bar Chart", false},
    {config_offset::kBirthdayPath, "Path\\Name Birthday Bull", false},
    {config_offset::kBbsDir, "Path for Makewild.dat", true},
}};

std::string DirectoryPart(std::string_view path) {
  size_t end = path.size();
  while (end > 0 && !IsPathEnd(path[end - 1])) --end;
  return std::string(path.substr(0, end));
}

bool DirectoryExists(std::string_view path) {
  const std::string dir = DirectoryPart(path);
  const std::string_view prefix = path.substr(dir.size());
  const bool root = IsRoot(dir);
  if (prefix.empty()) {
    if (root) return !ListDirectory(dir).empty();
    // Any other existing directory holds its own "." entry.
    return dir.empty() || IsDirectory(dir);
  }
  if (!root && (prefix == "." || prefix == "..")) return dir.empty() || IsDirectory(dir);
  for (const std::string& name : ListDirectory(dir))
    if (StartsWithIgnoringCase(name, prefix)) return true;
  return false;
}

bool PathNameExists(std::string_view path) {
  return DirectoryExists(DirectoryPart(path));
}

}  // namespace vornix
