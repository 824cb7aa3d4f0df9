// DOS-style file names on a POSIX host.
//
// "\" and "/" both separate components. A drive prefix "X:" stands for the
// directory named by the environment variable VORNIX_DRIVE_X, else for "/".
// A name starting with a separator starts at "/". Every component is matched
// case-insensitively (ASCII letters): an exact match first, else the first
// case-insensitive match in name order; a component that matches nothing is
// kept as written (so a new file gets the name as the configuration spells it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vornix {

// The host path a DOS-style name stands for. A trailing separator is kept as "/".
std::string HostPath(std::string_view dosName);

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
