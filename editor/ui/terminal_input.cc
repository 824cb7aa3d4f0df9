/*
 * Turns the text of a terminal escape sequence into a key or mouse event, and a typed Unicode
 * character into its code page 437 byte. The final byte picks the route: a mouse report, a
 * numbered key ending in a tilde, or a letter key. Nothing is kept between calls, so the caller
 * must pass a complete sequence; an unrecognised one yields no event.
 */
#include "editor/ui/terminal_input.h"

#include <charconv>
#include <vector>

#include "common/cp437.h"
#include "editor/ui/screen_point.h"

namespace vornix::ui {

namespace {

// Splits at semicolons and keeps empty fields as 0, so later parameters hold their positions:
// "1;;3" gives 1, 0, 3, and an empty text gives a single 0.
std::vector<int> Numbers(std::string_view text) {
  std::vector<int> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    int value = 0;
    // from_chars leaves value at 0 when the field does not start with a number or overflows an
    // int, and it ignores whatever follows the number.
    std::from_chars(text.data() + start, text.data() + end, value);
    out.push_back(value);
    start = end + 1;
  }
  return out;
}

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
int WithModifier(int code, int modifier) {
  // Only the Alt bit survives: 3 is 1 + 2 and adds kAlt, while 5 is 1 + 4 and returns the plain
  // code.
  if (modifier > 1 && ((modifier - 1) & 2)) return code | key::kAlt;
  return code;
}

std::optional<int> CursorKey(char final) {
  switch (final) {
    case 'A':
      return key::kUp;
    case 'B':
      return key::kDown;
    case 'C':
      return key::kRight;
    case 'D':
      return key::kLeft;
    case 'H':
      return key::kHome;
    case 'F':
      return key::kEnd;
    case 'P':
      return key::F(1);
    case 'Q':
      return key::F(2);
    case 'R':
      return key::F(3);
    case 'S':
      return key::F(4);
    case 'Z':
      return key::kShiftTab;
    default:
      return std::nullopt;
  }
}

std::optional<int> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return key::kHome;
    case 2:
      return key::kInsert;
    case 3:
      return key::kDelete;
    case 4:
    case 8:
      return key::kEnd;
    case 5:
      return key::kPageUp;
    case 6:
      return key::kPageDown;
    case 11:
      return key::F(1);
    case 12:
      return key::F(2);
    case 13:
      return key::F(3);
    case 14:
      return key::F(4);
    case 15:
      return key::F(5);
    case 17:
      return key::F(6);
    case 18:
      return key::F(7);
    case 19:
      return key::F(8);
    case 20:
      return key::F(9);
    case 21:
      return key::F(10);
    case 23:
      return key::F(11);
    case 24:
      return key::F(12);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Event> DecodeCsi(std::string_view body) {
  if (body.empty()) return std::nullopt;
  const char final = body.back();
  std::string_view params = body.substr(0, body.size() - 1);
  if (!params.empty() && params[0] == '<') {
    if (final != 'M' && final != 'm') return std::nullopt;
    std::vector<int> n = Numbers(params.substr(1));
    // Button 0 without motion (32) or wheel (64) bits; modifiers (4, 8, 16) ignored.
    if (n.size() != 3 || (n[0] & ~(4 | 8 | 16)) != 0) return std::nullopt;
    const Point at = FromScreen({n[1], n[2]});
    return final == 'M' ? Event::MouseDown(at) : Event::MouseUp(at);
  }
  std::vector<int> n = Numbers(params);
  // A missing second parameter counts as 1, no modifier: "15~" is plain F5, while "1;3R" takes 3
  // from here.
  const int modifier = n.size() >= 2 ? n[1] : 1;
  if (final == '~') {
    if (auto code = TildeKey(n.empty() ? 0 : n[0]))
      return Event::Key(WithModifier(*code, modifier));
    return std::nullopt;
  }
  if (auto code = CursorKey(final)) return Event::Key(WithModifier(*code, modifier));
  return std::nullopt;
}

std::optional<Event> DecodeSs3(char final) {
  if (auto code = CursorKey(final)) return Event::Key(*code);
  return std::nullopt;
}

int UnicodeToCp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return int(ch);
  // 0x7F is looked up here too, because the ASCII range above stops just before it.
  for (int b = 0x80; b < 0x100; ++b)
    if (kCp437ToUnicode[size_t(b)] == ch) return b;
  return 0;
}

}  // namespace vornix::ui
