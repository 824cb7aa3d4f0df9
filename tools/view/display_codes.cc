#include "tools/view/display_codes.h"

#include "tools/view/pc_colours.h"

namespace vornix {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Only text is folded to upper case, so word must be given in upper case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return true;
}

// The code that starts at rest[0] == '@', with its length; length 0 if none.
DisplayPiece MatchCode(std::string_view rest) {
  if (rest.size() >= 4 && rest[3] == '@') {
    int bg = HexValue(rest[1]), fg = HexValue(rest[2]);
    // "@1F@" gives 1 << 4 | 15 = 0x1F, light background digit first.
    if (bg >= 0 && fg >= 0) return {PieceKind::kColour, rest.substr(0, 4), uint8_t(bg << 4 | fg)};
  }
  if (StartsWithIgnoringCase(rest, "@CLS@")) return {PieceKind::kClearScreen, rest.substr(0, 5)};
  if (StartsWithIgnoringCase(rest, "@PAUSE@")) return {PieceKind::kPause, rest.substr(0, 7)};
  // The empty text is how ParseDisplayLine sees that no code starts here.
  return {PieceKind::kText, {}};
}

}  // namespace

std::vector<DisplayPiece> ParseDisplayLine(std::string_view line) {
  std::vector<DisplayPiece> pieces;
  size_t textStart = 0;
  size_t i = 0;
  while ((i = line.find('@', i)) != std::string_view::npos) {
    DisplayPiece code = MatchCode(line.substr(i));
    if (code.text.empty()) {
      // Stepping one byte, not more, lets "@@CLS@" give the text "@" and then the code.
      ++i;  // a lone "@" stays part of the text
      continue;
    }
    if (i > textStart) pieces.push_back({PieceKind::kText, line.substr(textStart, i - textStart)});
    pieces.push_back(code);
    i += code.text.size();
    textStart = i;
  }
  if (textStart < line.size()) pieces.push_back({PieceKind::kText, line.substr(textStart)});
  return pieces;
}

namespace {

// The longest display code, "@PAUSE@": a code that starts this many bytes
// before the end of what has arrived is complete.
constexpr size_t kLongestCode = 7;
// A line is played in parts once this much of it has arrived.
constexpr size_t kHeldLine = 4096;

}  // namespace

void BulletinPlayer::Play(size_t keepFrom) {
  const std::string_view line(line_);
  size_t played = 0;
  for (const DisplayPiece& p : ParseDisplayLine(line)) {
    const size_t at = size_t(p.text.data() - line.data());
    if (at >= keepFrom) break;
    std::string_view text = p.text;
    if (p.kind == PieceKind::kText && at + text.size() > keepFrom) {
      // More bytes may still make a code of this text's end.
      text = text.substr(0, keepFrom - at);
    }
    played = at + text.size();
    switch (p.kind) {
      case PieceKind::kText:
        hasText_ = true;
        sink_.Text(text, attribute_);
        break;
      case PieceKind::kColour:
        attribute_ = p.attribute;
        break;
      case PieceKind::kClearScreen:
        hasScreenCode_ = true;
        sink_.ClearScreen();
        break;
      case PieceKind::kPause:
        hasScreenCode_ = true;
        if (!sink_.Pause()) {
          stopped_ = true;
          return;
        }
        break;
    }
  }
  line_.erase(0, played);
}

void BulletinPlayer::EndLine() {
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  Play(line_.size());
  if (stopped_) return;
  if (hasText_ || !hasScreenCode_) sink_.LineEnd();
  line_.clear();
  hasText_ = hasScreenCode_ = false;
}

bool BulletinPlayer::Feed(std::string_view bytes) {
  while (!bytes.empty() && !stopped_ && !ended_) {
    const size_t stop = bytes.find_first_of(std::string_view("\n\x1A", 2));
    line_.append(bytes.substr(0, stop));
    if (stop == std::string_view::npos) {
      // A CR may still turn out to end the line, and a code may still
      // complete at the end: both stay for the next bytes.
      if (line_.size() > kHeldLine) Play(line_.size() - kLongestCode);
      break;
    }
    if (bytes[stop] == '\x1A') {
      ended_ = true;
      break;
    }
    EndLine();
    bytes.remove_prefix(stop + 1);
  }
  return !stopped_;
}

bool BulletinPlayer::Finish() {
  if (!stopped_) Play(line_.size());
  line_.clear();
  return !stopped_;
}

bool PlayBulletin(std::string_view bytes, DisplaySink& sink) {
  BulletinPlayer player(sink);
  return player.Feed(bytes) && player.Finish();
}

}  // namespace vornix
