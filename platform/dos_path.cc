#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace vornix {

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of dir that a component names: exact first, else the first
// case-insensitive match in name order; empty when there is none.
std::string MatchEntry(const std::string& dir, std::string_view component) {
  std::string exact = dir + std::string(component);
  if (Exists(exact)) return std::string(component);
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string best;
  while (dirent* e = readdir(d)) {
    std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (SameNameIgnoringCase(entry, component) && (best.empty() || entry < best))
      best = std::string(entry);
  }
  closedir(d);
  return best;
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string HostPath(std::string_view dosName) {
  std::string base;  // the host directory the components are resolved in, ending in "/"
  std::string_view rest = dosName;
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    char drive = rest[0] >= 'a' ? char(rest[0] - 'a' + 'A') : rest[0];
    std::string var = std::string("VORNIX_DRIVE_") + drive;
    const char* mapped = std::getenv(var.c_str());
    base = mapped && *mapped ? mapped : "/";
    if (base.back() != '/') base += '/';
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    base = "/";
  }

  std::vector<std::string_view> components;
  size_t start = 0;
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || IsSeparator(rest[i])) {
      if (i > start) components.push_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }

  std::string path = base;
  bool resolving = true;  // stops once a component is missing: nothing below it exists
  for (size_t i = 0; i < components.size(); ++i) {
    std::string_view c = components[i];
    std::string part(c);
    if (resolving && c != "." && c != "..") {
      std::string found = MatchEntry(path, c);
      if (found.empty()) {
        resolving = false;
      } else {
        part = found;
      }
    }
    path += part;
    if (i + 1 < components.size()) path += '/';
  }
  if (EndsWithSeparator(dosName) && !components.empty()) path += '/';
  if (path.empty()) path = ".";
  return path;
}

PathParts SplitPath(std::string_view dosName) {
  size_t cut = 0;
  for (size_t i = 0; i < dosName.size(); ++i) {
    if (IsSeparator(dosName[i]) || dosName[i] == ':') cut = i + 1;
  }
  PathParts parts;
  parts.dir = std::string(dosName.substr(0, cut));
  std::string_view last = dosName.substr(cut);
  size_t dot = last.find('.');
  parts.name = std::string(last.substr(0, dot));
  if (dot != std::string_view::npos) parts.ext = std::string(last.substr(dot));
  return parts;
}

std::string ShortName(std::string_view dosName) {
  PathParts parts = SplitPath(dosName);
  return parts.name.substr(0, 8) + parts.ext.substr(0, 4);
}

}  // namespace vornix
