// Decoding of terminal input that the terminal library leaves raw: control
// sequences after ESC "[" (SGR mouse reports, function and cursor keys with
// their modifiers) and characters typed as Unicode.
#pragma once

#include <optional>
#include <string_view>

#include "editor/ui/event.h"

namespace vornix::ui {

// body is what follows ESC "[", final byte included: "<0;12;5M" is a press of
// the left button at column 12, row 5 (1-based), "<0;12;5m" its release;
// "1;3R" is Alt-F3, "15~" F5, "A" Up. Nothing for anything else (other buttons,
// wheel, drags, unknown keys).
std::optional<Event> DecodeCsi(std::string_view body);
// body follows ESC "O": "P" .. "S" are F1 .. F4, "A" .. "D" the arrows.
std::optional<Event> DecodeSs3(char final);
// The code page 437 byte of a typed character, or 0 when it has none.
int UnicodeToCp437(char32_t ch);

}  // namespace vornix::ui
