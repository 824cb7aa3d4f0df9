/*
 * Turns DOS-style names into host paths by walking their components from left to right and
 * matching them against the entries really on disk. HostPath picks the starting directory from the
 * drive prefix or leading separator, takes directory components through MatchDirectory, which may
 * answer from the cache, and sends the last one straight to MatchEntry. The drive map, the cache
 * and its switch are shared between threads under mutex_. NoteChange drops cached matches that the
 * program's own changes may have made stale.
 */
#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "common/exit_codes.h"

namespace vornix {

namespace {

// Changes ASCII letters only, whatever the locale; bytes of other characters must therefore be
// equal for two names to match.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The drive letter of a name that starts with one ("C:"), in capitals; 0 for none.
char DriveOf(std::string_view dosName) {
  // Only A to Z in either case counts as a drive, so the capital returned is a valid index into
  // the 26 entries of drives_.
  if (dosName.size() >= 2 && dosName[1] == ':' &&
      ((dosName[0] >= 'A' && dosName[0] <= 'Z') || (dosName[0] >= 'a' && dosName[0] <= 'z')))
    return Upper(dosName[0]);
  return 0;
}

std::string DriveVariable(char drive) {
  return std::string("VORNIX_DRIVE_") + drive;
}

// The entry of dir that a component names: the component itself when an
// entry of that spelling exists, else the one entry that matches it without
// regard to case; empty when there is none. Several such entries refuse dosName.
std::string MatchEntry(const std::string& dir, std::string_view component,
                       std::string_view dosName) {
  // dir is empty or ends in "/", so plain joining gives the path. The exact spelling goes first:
  // it saves the scan and settles the choice when "Readme" and "README" both exist.
  std::string exact = dir + std::string(component);
  if (Exists(exact)) return std::string(component);
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  // A directory that cannot be listed counts as having no match, so HostPath keeps the component
  // as written.
  if (!d) return {};
  std::vector<std::string> matches;
  while (dirent* e = readdir(d)) {
    std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (SameNameIgnoringCase(entry, component)) matches.emplace_back(entry);
  }
  closedir(d);
  if (matches.empty()) return {};
  if (matches.size() > 1) {
    std::sort(matches.begin(), matches.end());
    for (std::string& m : matches) m = dir + m;
    throw AmbiguousNameError(dosName, matches);
  }
  return matches.front();
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& n : names) joined += (joined.empty() ? "" : ", ") + n;
  return joined;
}

}  // namespace

AmbiguousNameError::AmbiguousNameError(std::string_view dosName,
                                       const std::vector<std::string>& matches)
    : ProgramError(kExitBadConfig, "The name " + std::string(dosName) +
                                       " matches several entries that differ only in letter "
                                       "case: " +
                                       JoinNames(matches) +
                                       "; none is picked: rename or remove all but one.") {}

void DosNames::CacheDirectories(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the directory matches are dropped; drives already read keep their mapping for the life of
  // the object.
  found_.clear();
  caching_ = on;
}

bool DosNames::Caching() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return caching_;
}

void DosNames::NoteChange(std::string_view hostPath) noexcept {
  while (hostPath.size() > 1 && hostPath.back() == '/') hostPath.remove_suffix(1);
  const size_t slash = hostPath.rfind('/');
  const std::string_view dir = slash == std::string_view::npos ? "" : hostPath.substr(0, slash + 1);
  const std::string_view name = hostPath.substr(dir.size());
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(found_, [&](const auto& match) {
    const std::string& matchDir = match.first.first;
    if (matchDir.size() < dir.size() || matchDir.compare(0, dir.size(), dir) != 0) return false;
    // The name itself, in dir, in any spelling...
    if (matchDir.size() == dir.size()) return SameNameIgnoringCase(match.first.second, name);
    // ... or a directory beneath it.
    const std::string_view below = std::string_view(matchDir).substr(dir.size());
    // The "/" after the name keeps longer names apart: a change to "Door" drops matches made in
    // "/srv/bbs/Door/sub/" but not those in "/srv/bbs/Doors/".
    return below.size() > name.size() && below[name.size()] == '/' &&
           SameNameIgnoringCase(below.substr(0, name.size()), name);
  });
}

std::string DosNames::MatchDirectory(const std::string& dir, std::string_view component,
                                     std::string_view dosName) {
  std::pair<std::string, std::string> key(dir, component);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!caching_) return MatchEntry(dir, component, dosName);
    auto it = found_.find(key);
    if (it != found_.end()) return it->second;
  }
  // With caching on, the lock is not held during this scan, so a slow directory does not hold up
  // other threads.
  std::string found = MatchEntry(dir, component, dosName);
  if (!found.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The cache may have been turned off during the scan, so the switch is tested again. If
    // another thread stored the same key first, emplace leaves that entry in place.
    if (caching_) found_.emplace(std::move(key), found);
  }
  return found;
}

std::string DosNames::DriveDirectory(char drive) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<std::string>& dir = drives_[size_t(drive - 'A')];
  if (!dir) {
    const char* mapped = std::getenv(DriveVariable(drive).c_str());
    // An unset or empty variable stands for "/". The ending slash is added here because components
    // are appended to the result directly: "/srv/bbs" becomes "/srv/bbs/".
    dir = mapped && *mapped ? mapped : "/";
    if (dir->back() != '/') *dir += '/';
  }
  return *dir;
}

std::string UnmappedDriveHint(std::string_view dosName) {
  const char drive = DriveOf(dosName);
  if (!drive) return {};
  const std::string var = DriveVariable(drive);
  // Reads the environment itself, not the map of a DosNames; an empty value counts as not mapped,
  // as in DriveDirectory.
  const char* mapped = std::getenv(var.c_str());
  if (mapped && *mapped) return {};
  const std::string letter = std::string(1, drive) + ":";
  return letter + " is not mapped: set " + var + " to the directory that stands for drive " +
         letter;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string HostPath(std::string_view dosName) {
  DosNames names;
  return names.HostPath(dosName);
}

std::string DosNames::HostPath(std::string_view dosName) {
  std::string base;  // the host directory the components are resolved in, ending in "/"
  std::string_view rest = dosName;
  if (const char drive = DriveOf(rest)) {
    base = DriveDirectory(drive);
    // There is no current directory per drive: "C:x" and "C:/x" give the same path, since the
    // separator after the prefix only ends an empty component.
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    base = "/";
  }

  std::vector<std::string_view> components;
  size_t start = 0;
  // Runs one step past the end to close the last component. Empty ones are skipped, so "a//b"
  // gives just "a" and "b".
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
    // "." and ".." are copied as written and left for the host to follow.
    if (resolving && c != "." && c != "..") {
      // With drive C at "/srv/" and only "bbs" in it, "C:/BBS/New.dat" first matches "bbs", then
      // finds nothing for "New.dat" and ends as "/srv/bbs/New.dat".
      std::string found = i + 1 < components.size() ? MatchDirectory(path, c, dosName)
                                                    : MatchEntry(path, c, dosName);
      if (found.empty()) {
        resolving = false;
      } else {
        part = found;
      }
    }
    path += part;
    if (i + 1 < components.size()) path += '/';
  }
  // With no components the base already ends in "/", so a bare "C:/" gets no second slash. An
  // empty name has neither and becomes ".".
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
  // The first dot splits, not the last: "C:/main.tar.gz" gives "C:/", "main" and ".tar.gz", and
  // ".profile" has an empty name.
  size_t dot = last.find('.');
  parts.name = std::string(last.substr(0, dot));
  if (dot != std::string_view::npos) parts.ext = std::string(last.substr(dot));
  return parts;
}

std::string ShortName(std::string_view dosName) {
  PathParts parts = SplitPath(dosName);
  // Cuts both parts separately: "longfilename.text" becomes "longfile.tex".
  return parts.name.substr(0, 8) + parts.ext.substr(0, 4);
}

}  // namespace vornix
