/*
 * Decides whether the configured paths lead somewhere that exists. PassesCheck picks the test by
 * the entry's kind; a file path is cut to its directory part, and both kinds end in
 * DirectoryExists. That splits the path at its last separator and either tests the directory
 * itself or searches its listing for a name prefix.
 */
#include "editor/directory_check.h"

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
    {&ConfigRecord::FileListPath, "Path\\Name File list", false},
    {&ConfigRecord::TopUpDnPath, "Path\\Name Top ul/dl", false},
    {&ConfigRecord::TopCallsPath, "Path\\Name Top calls", false},
    {&ConfigRecord::NodeBulletinDir, "Path for VRNIX???.BBS", true},
    {&ConfigRecord::WhoYestPath, "Path\\Name Who Yest", false},
    {&ConfigRecord::TopFilesPath, "Path\\Name Top 15 Files", false},
    {&ConfigRecord::BarChartPath, "Path\\Name Bar Chart", false},
    {&ConfigRecord::BirthdayPath, "Path\\Name Birthday Bull", false},
    {&ConfigRecord::BbsDir, "Path for Makewild.dat", true},
}};

std::string DirectoryPart(std::string_view path) {
  // "C:\BBS\TOP" gives "C:\BBS\", "C:TOP" gives "C:", and a bare "TOP" gives an empty text, which
  // stands for the current directory.
  size_t end = path.size();
  while (end > 0 && !IsPathEnd(path[end - 1])) --end;
  return std::string(path.substr(0, end));
}

bool DirectoryExists(Env& env, std::string_view path) {
  const std::string dir = DirectoryPart(path);
  const std::string_view prefix = path.substr(dir.size());
  const bool root = IsRoot(dir);
  if (prefix.empty()) {
    if (root) return !env.ListDirectory(dir).empty();
    // Any other existing directory holds its own "." entry.
    return dir.empty() || env.IsDirectory(dir);
  }
  // These two name entries of the directory itself, so its existence decides, not the listing.
  if (!root && (prefix == "." || prefix == "..")) return dir.empty() || env.IsDirectory(dir);
  // A prefix is enough: "C:\BBS" without a closing separator passes when the root lists BBSOLD.
  for (const std::string& name : env.ListDirectory(dir))
    if (StartsWithIgnoringCase(name, prefix)) return true;
  return false;
}

bool PathNameExists(Env& env, std::string_view path) {
  // The directory part is empty or ends in a separator or colon, so DirectoryExists finds no
  // prefix left to search for.
  return DirectoryExists(env, DirectoryPart(path));
}

bool PassesCheck(Env& env, const CheckedPath& checked, std::string_view path) {
  // PathNameExists("") tests the current directory; an empty field names no
  // file, so the generator could write nothing there.
  if (checked.isDirectory) return DirectoryExists(env, path);
  return !path.empty() && PathNameExists(env, path);
}

}  // namespace vornix
