// Text that comes from callers and file records (names, towns, descriptions)
// on its way into a bulletin that the BBS interprets: it must never act as a
// display code or a terminal control on another caller's screen.
//
//   - control bytes (0x00-0x1F and 0x7F: ESC sequences, bells, Ctrl-L) print
//     as a blank;
//   - an "@" that would open a display code ("@CLS@", "@PAUSE@", "@1F@": any
//     "@" followed by letters, digits or ":" up to another "@", or up to the
//     end of the text when what the bulletin writes next starts with "@")
//     prints as "?".
//
// Every other byte stays, so ordinary names ("Bob @ Home", a lone "@",
// "joe@bbs.org" with no closing "@") print unchanged and the bulletin keeps
// its columns: the result has exactly as many bytes as the text.
#pragma once

#include <string>
#include <string_view>

namespace vornix {

inline constexpr char kDisplayCodeReplacement = '?';

// following is what the bulletin writes right after the text (a blank of
// padding, or its own next code); "@" when the writer cannot tell.
std::string SafeDisplayText(std::string_view text, std::string_view following = "@");

// The same for a field of the bulletin: the safe text padded with blanks to
// width. A shorter text is judged as followed by its padding, one that fills
// the width (or more) as followed by following.
std::string SafeDisplayField(std::string_view text, size_t width, std::string_view following);

}  // namespace vornix
