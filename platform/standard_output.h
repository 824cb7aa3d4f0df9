// Writing a program's product (a JSON document asked for as "-") to standard
// output, in order with the lines the console printed before it.
#pragma once

#include <cstdio>
#include <string_view>

namespace vornix {

// Writes bytes to out (standard output) and flushes it. A reader that went
// away (a closed pipe) loses the rest, as with every line of the run; any
// other failure (a full disk behind a redirection) throws IoError naming
// "standard output".
void WriteToStandardOutput(std::string_view bytes, std::FILE* out = stdout);

}  // namespace vornix
