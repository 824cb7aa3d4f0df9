// Writing a file whole, for outputs that others read while they are replaced
// (web pages a server may be sending): a reader sees the old file or the new
// one, never a part of either.
#pragma once

#include <string_view>

#include "platform/env.h"

namespace vornix {

// Writes bytes as the file dosName, as a replacement (File::CreateReplacement):
// into a temporary file beside it, flushed to the disk, then renamed over the
// old file in one step; the directory is flushed too. On a failure the old
// file is as it was, the temporary is removed and IoError is thrown.
void WriteWholeFileReplacing(Env& env, std::string_view dosName, std::string_view bytes);

}  // namespace vornix
