// The version every program reports with --version, from the build's project
// version (CMake's project(VERSION)), so the programs and the package agree.
#pragma once

#include <string>
#include <string_view>

#ifndef VORNIX_VERSION
#error "VORNIX_VERSION comes from the build (CMakeLists.txt)"
#endif

namespace vornix {

inline constexpr std::string_view kVersion = VORNIX_VERSION;

// "vornix (Vornix) 4.1.0"
inline std::string VersionLine(std::string_view program) {
  return std::string(program) + " (Vornix) " + std::string(kVersion);
}

}  // namespace vornix
