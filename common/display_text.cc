#include "common/display_text.h"

namespace vornix {

namespace {

bool IsCodeCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ':';
}

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

// The "@" at text[at] opens a code: one or more code characters follow it,
// then another "@" (in the text, or the first byte of what follows it).
bool OpensCode(std::string_view text, size_t at, bool endCloses) {
  size_t i = at + 1;
  while (i < text.size() && IsCodeCharacter(text[i])) ++i;
  if (i == at + 1) return false;
  return i == text.size() ? endCloses : text[i] == '@';
}

}  // namespace

std::string SafeDisplayText(std::string_view text, std::string_view following) {
  const bool endCloses = !following.empty() && following.front() == '@';
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    if (IsControl(static_cast<unsigned char>(out[i]))) {
      out[i] = ' ';
    } else if (out[i] == '@' && OpensCode(text, i, endCloses)) {
      out[i] = kDisplayCodeReplacement;
    }
  }
  return out;
}

std::string SafeDisplayField(std::string_view text, size_t width, std::string_view following) {
  if (text.size() >= width) return SafeDisplayText(text, following);
  std::string out = SafeDisplayText(text, " ");
  out.append(width - text.size(), ' ');
  return out;
}

}  // namespace vornix
