/*
 * Reads the hot letter out of tilde-marked labels and matches key codes against it in capitals; a
 * hot letter of 0 matches no key.
 */
#include "editor/ui/event.h"

namespace vornix::ui {

namespace {
int Capital(int c) {
  return (c >= 'a' && c <= 'z') ? c - 32 : c;
}
}  // namespace

int HotLetter(std::string_view tildeText) {
  size_t at = tildeText.find('~');
  if (at == std::string_view::npos || at + 1 >= tildeText.size()) return 0;
  // Through unsigned char, so bytes from 128 up stay positive like the key codes they are compared
  // with.
  return Capital(static_cast<unsigned char>(tildeText[at + 1]));
}

std::string StripTildes(std::string_view tildeText) {
  std::string out;
  for (char c : tildeText)
    if (c != '~') out += c;
  return out;
}

bool IsAltHotKey(int keyCode, int hotLetter) {
  // For 'o' or 'O' the code to match is 0x1000 | 0x4F = 0x104F.
  return hotLetter != 0 && keyCode == (key::kAlt | Capital(hotLetter));
}

bool IsPlainHotKey(int keyCode, int hotLetter) {
  return hotLetter != 0 && keyCode < 256 && Capital(keyCode) == Capital(hotLetter);
}

}  // namespace vornix::ui
