// The editor's own commands, as the menu bar, the status line and the
// buttons produce them; the windowing layer's (kCommandQuit, kCommandOk, ...)
// keep their values.
#pragma once

namespace vornix {

inline constexpr int kCommandNodes = 120;
inline constexpr int kCommandBaudData = 121;
inline constexpr int kCommandProtocolData = 122;
inline constexpr int kCommandSearchData = 123;
inline constexpr int kCommandSave = 125;
inline constexpr int kCommandFlags = 126;
inline constexpr int kCommandPaths = 127;
inline constexpr int kCommandInitNode = 128;
inline constexpr int kCommandExcludeNames = 129;
// File area group g (1 .. 12) is kCommandFileAreas1 + g - 1.
inline constexpr int kCommandFileAreas1 = 131;
inline constexpr int kCommandFileAreas12 = 142;
inline constexpr int kCommandAbout = 1002;

}  // namespace vornix
