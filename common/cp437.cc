/*
 * Turns code page 437 bytes into UTF-8 by looking each one up in kCp437ToUnicode and encoding the
 * resulting code point with AppendUtf8.
 */
#include "common/cp437.h"

namespace vornix {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+2588 becomes E2 96 88.
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ByteToUtf8(uint8_t byte) {
  std::string out;
  AppendUtf8(out, kCp437ToUnicode[byte]);
  return out;
}

std::string Cp437ToUtf8(std::string_view text, bool keepControls) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (char c : text) {
    auto b = static_cast<uint8_t>(c);
    // With keepControls these four bypass the table, so line and page breaks survive as control
    // bytes.
    if (keepControls && (b == '\t' || b == '\r' || b == '\n' || b == '\f')) {
      out += c;
    } else {
      AppendUtf8(out, kCp437ToUnicode[b]);
    }
  }
  return out;
}

}  // namespace vornix
