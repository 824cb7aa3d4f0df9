// Writing a file whole, for outputs that others read while they are replaced
// (web pages a server may be sending): a reader sees the old file or the new
// one, never a part of either.
#pragma once

#include <string_view>

namespace vornix {

// Writes bytes as the file dosName: into a new temporary file in the same
// directory (a hidden name made from the file's own), flushed to the disk,
// then renamed over the old file in one step. Unlike RenameFile this replaces
// an existing file, as it must. On a failure the old file is as it was, the
// temporary is removed and IoError is thrown.
void WriteWholeFileReplacing(std::string_view dosName, std::string_view bytes);

}  // namespace vornix
