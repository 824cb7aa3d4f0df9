// The editor's own commands; the windowing layer's (cmQuit, cmOK, ...) keep their values.
#pragma once

namespace vornix {

inline constexpr int cmNodes = 120;
inline constexpr int cmBaudData = 121;
inline constexpr int cmProtocolData = 122;
inline constexpr int cmSearchData = 123;
inline constexpr int cmSave = 125;
inline constexpr int cmFlags = 126;
inline constexpr int cmPaths = 127;
inline constexpr int cmInitNode = 128;
inline constexpr int cmExcludeNames = 129;
inline constexpr int cmFileAreas1 = 131;  // group g is cmFileAreas1 + g - 1
inline constexpr int cmFileAreas12 = 142;
inline constexpr int cmAbout = 1002;

}  // namespace vornix
