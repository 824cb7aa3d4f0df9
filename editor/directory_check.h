// The existence tests of the save sequence's directory check, with the DOS
// meaning of a search for path + "*.*": a path ending in a separator (or a
// drive colon) tests that directory, which passes when it exists (a drive's
// root only when it holds an entry); otherwise the last component is a name
// prefix looked for in its parent directory.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/config_record.h"
#include "platform/env.h"

namespace vornix {

bool DirectoryExists(Env& env, std::string_view path);
// DirectoryExists of the directory part of path (up to and including its last
// "\" or ":", or the current directory); the file itself need not exist.
bool PathNameExists(Env& env, std::string_view path);
// The directory part of path as PathNameExists takes it.
std::string DirectoryPart(std::string_view path);

// The nine paths that the check tests, in file order, with their captions.
struct CheckedPath {
  PathText ConfigRecord::*field;
  const char* caption;
  bool isDirectory;  // tested with DirectoryExists, else with PathNameExists
};
extern const std::array<CheckedPath, 9> kCheckedPaths;

// The check's test of one path: a directory must exist; a file with its
// directory needs a name, and its directory must exist.
bool PassesCheck(Env& env, const CheckedPath& checked, std::string_view path);

}  // namespace vornix
