#include "tools/view/ansi_renderer.h"

#include "common/cp437.h"
#include "tools/view/pc_colours.h"

namespace vornix {

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kClear = "\x1b[H\x1b[2J";  // cursor home, erase screen
constexpr std::string_view kEraseLine = "\r\x1b[2K";  // back to column 1, erase the line
constexpr std::string_view kPromptText =
    " Press a key to go on, N for the next bulletin, Q to quit ";
constexpr size_t kFlushAt = 64 * 1024;

}  // namespace

std::string AnsiColour(uint8_t attribute) {
  int fg = Foreground(attribute), bg = Background(attribute);
  int fgCode = (fg < 8 ? 30 : 90) + kAnsiColourOfPc[fg & 7];
  int bgCode = (bg < 8 ? 40 : 100) + kAnsiColourOfPc[bg & 7];
  return "\x1b[0;" + std::to_string(fgCode) + ";" + std::to_string(bgCode) + "m";
}

AnsiRenderer::AnsiRenderer(std::function<void(std::string_view)> write,
                           std::function<PauseAnswer(std::string_view prompt)> waitForKey,
                           bool colours)
    : write_(std::move(write)), waitForKey_(std::move(waitForKey)), colours_(colours) {}

void AnsiRenderer::Text(std::string_view cp437, uint8_t attribute) {
  if (colours_ && shownAttribute_ != attribute) {
    buffer_ += AnsiColour(attribute);
    shownAttribute_ = attribute;
  }
  // Control bytes show as the PC's glyphs, so an ESC in a bulletin can never
  // reach the terminal as an escape sequence; a tab stays a tab.
  for (char c : cp437) {
    if (c == '\t') {
      buffer_ += c;
    } else {
      AppendUtf8(buffer_, kCp437ToUnicode[uint8_t(c)]);
    }
  }
  atLineStart_ = false;
  anyOutput_ = true;
  if (buffer_.size() >= kFlushAt) Flush();
}

void AnsiRenderer::ResetColour() {
  if (shownAttribute_ >= 0) buffer_ += kReset;
  shownAttribute_ = -1;
}

void AnsiRenderer::LineEnd() {
  // Reset before the line end so that no background colour runs on to the
  // right edge or into a scrolled-in line.
  ResetColour();
  buffer_ += '\n';
  atLineStart_ = true;
  anyOutput_ = true;
  if (buffer_.size() >= kFlushAt) Flush();
}

void AnsiRenderer::ClearScreen() {
  ResetColour();
  if (waitForKey_) {
    buffer_ += kClear;
  } else if (anyOutput_) {
    if (!atLineStart_) buffer_ += '\n';
    buffer_ += '\n';
  }
  atLineStart_ = true;
}

bool AnsiRenderer::Pause() {
  if (!waitForKey_) return true;
  ResetColour();
  if (!atLineStart_) buffer_ += '\n';
  Flush();
  const std::string prompt = colours_
                                 ? "\x1b[0;30;47m" + std::string(kPromptText) + std::string(kReset)
                                 : std::string(kPromptText);
  PauseAnswer answer = waitForKey_(prompt);
  buffer_ += kEraseLine;
  atLineStart_ = true;
  quit_ = answer == PauseAnswer::kQuit;
  return answer == PauseAnswer::kGoOn;
}

void AnsiRenderer::Finish() {
  ResetColour();
  if (!atLineStart_) buffer_ += '\n';
  atLineStart_ = true;
  Flush();
}

void AnsiRenderer::Flush() {
  if (!buffer_.empty()) write_(buffer_);
  buffer_.clear();
}

}  // namespace vornix
