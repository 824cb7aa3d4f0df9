// The line every program writes on standard error after its usage screen
// when it refused a command line: what was refused, and where the options
// are explained. "vornix: unknown option --bogus; see vornix --help".
#pragma once

#include <string>
#include <string_view>

namespace vornix {

inline std::string UsageRefusalLine(std::string_view program, std::string_view refusal) {
  return std::string(program) + ": " + std::string(refusal) + "; see " + std::string(program) +
         " --help";
}

}  // namespace vornix
