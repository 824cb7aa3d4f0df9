// The frame the who-called and the bar-chart bulletins share: a title over a
// double-lined box 73 columns wide in the BBS's colour codes, and the
// program's name under it.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/cp437.h"
#include "platform/line_sink.h"

namespace vornix::activity {

inline constexpr size_t kFrameInner = 73;  // columns between the box's sides
inline constexpr std::string_view kFrameTop =
    " @1F@╒═════════════════════════════════════════════════════════════════════════╕@07@"_cp437;
inline constexpr std::string_view kFrameRule =
    " @1F@╞═════════════════════════════════════════════════════════════════════════╡@07@"_cp437;
inline constexpr std::string_view kFrameBottom =
    " @1F@╘═════════════════════════════════════════════════════════════════════════╛@07@"_cp437;
// A row inside the box: kFrameSide, a colour code, kFrameInner columns, kFrameRowEnd.
inline constexpr std::string_view kFrameSide = " @1F@│"_cp437;
inline constexpr std::string_view kFrameRowEnd = "@1F@│@07@"_cp437;

// Clears the screen and writes the title and the box's top line.
void OpenFrame(LineSink& sink, std::string_view title);

// Writes the box's bottom line, the program's name and a pause.
void CloseFrame(LineSink& sink);

}  // namespace vornix::activity
