// DOS-style file names on a POSIX host.
//
// "\" and "/" both separate components. A drive prefix "X:" stands for the
// directory named by the environment variable VORNIX_DRIVE_X, else for "/".
// A name starting with a separator starts at "/". Each component is first
// taken exactly as written; only when no entry of that spelling exists is it
// matched without regard to letter case (ASCII letters). When several
// entries match that way none is picked: the name is refused with an
// AmbiguousNameError that lists them. A component that matches nothing is
// kept as written (so a new file gets the name as the configuration spells it).
#pragma once

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/program_error.h"

namespace vornix {

// A DOS-style name whose component matches, without regard to case, several
// entries and none exactly. Every file operation and existence test that
// takes a DOS-style name throws it; the program stops with its one line.
class AmbiguousNameError : public ProgramError {
 public:
  // matches: the host paths of the entries, in name order.
  AmbiguousNameError(std::string_view dosName, const std::vector<std::string>& matches);
};

// The resolution of DOS-style names, as the host's Env holds it: the drive
// map (each VORNIX_DRIVE_X read once, when a name first uses drive X) and,
// while CacheDirectories is on (a run of the generator turns it on), the
// directories found: the entry that a directory component matched is
// remembered, so the directories a run names again and again are not looked
// up again. The last component, the file itself, is always looked up anew,
// and a component that matches nothing is not remembered. What the program
// itself creates, renames or removes (NoteChange) is forgotten, so its own
// changes are seen; other programs' changes to the directories are not,
// until the cache is turned off. Safe across threads.
class DosNames {
 public:
  DosNames() = default;
  DosNames(const DosNames&) = delete;
  DosNames& operator=(const DosNames&) = delete;

  // The host path a DOS-style name stands for. A trailing separator is kept
  // as "/". Throws AmbiguousNameError (see above).
  std::string HostPath(std::string_view dosName);
  // Turns the cache of directories on or off; either way it starts empty.
  void CacheDirectories(bool on);
  bool Caching() const;
  // The entry at hostPath was created, renamed (both names are told) or
  // removed by this program: the cache forgets every directory it matched by
  // that name, and every one beneath it.
  void NoteChange(std::string_view hostPath) noexcept;

 private:
  // The host directory drive letter stands for, ending in "/".
  std::string DriveDirectory(char drive);
  // MatchEntry for a component that a further one follows (a directory).
  std::string MatchDirectory(const std::string& dir, std::string_view component,
                             std::string_view dosName);

  mutable std::mutex mutex_;
  std::array<std::optional<std::string>, 26> drives_;
  bool caching_ = false;
  // (host directory ending in "/" or empty, component as written) to the entry matched.
  std::map<std::pair<std::string, std::string>, std::string> found_;
};

// The host path a DOS-style name stands for, resolved afresh (the drive map
// read now, nothing cached). Throws AmbiguousNameError (see above).
std::string HostPath(std::string_view dosName);

// Tells names of one or two changed names when it goes out of scope, after
// the change was made or failed; nothing when names is null.
class PathChange {
 public:
  PathChange(DosNames* names, std::string hostPath, std::string other = {})
      : names_(names), first_(std::move(hostPath)), second_(std::move(other)) {}
  ~PathChange() {
    if (names_ == nullptr) return;
    names_->NoteChange(first_);
    if (!second_.empty()) names_->NoteChange(second_);
  }
  PathChange(const PathChange&) = delete;
  PathChange& operator=(const PathChange&) = delete;

 private:
  DosNames* names_;
  std::string first_, second_;
};

// For a name with a drive prefix whose VORNIX_DRIVE_X is not set: "C: is not
// mapped: set VORNIX_DRIVE_C to the directory that stands for drive C:".
// Empty for any other name.
std::string UnmappedDriveHint(std::string_view dosName);

inline bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}
// True when the name ends in "\" or "/".
inline bool EndsWithSeparator(std::string_view name) {
  return !name.empty() && IsSeparator(name.back());
}

struct PathParts {
  std::string dir;   // up to and including the last separator or drive colon
  std::string name;  // up to the first "." of the last component
  std::string ext;   // from that "." on (empty when there is none)
};
// Splits a DOS-style name; the name and extension are not cut.
PathParts SplitPath(std::string_view dosName);
// Name and extension without the directory, DOS-sized: at most 8 characters of
// name and 4 of extension (the "." included).
std::string ShortName(std::string_view dosName);

// ASCII case-insensitive equality of two names.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace vornix
