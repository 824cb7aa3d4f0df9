// The absolute host path of a directory, for tools that write it into a
// configuration so that the files are found from any working directory.
#pragma once

#include <string>
#include <string_view>

#include "platform/env.h"

namespace vornix {

// The absolute host path of directory dosName (resolved by env), ending in "/": symbolic links
// and "." / ".." resolved as far as the path exists, the rest taken as
// written (so it can be asked before the directory is made). Throws IoError
// when it cannot be resolved.
std::string AbsoluteDirectory(Env& env, std::string_view dosName);

}  // namespace vornix
