/*
 * Turns the bytes of a bulletin into a sequence of calls on a DisplaySink. PlayBulletin cuts the
 * bytes into lines, ParseDisplayLine splits each line into pieces with the help of MatchCode, and
 * the pieces then drive the sink in order. The current colour lives in PlayBulletin, so it carries
 * over from one line to the next. Pieces are views into the caller's bytes and must not outlive
 * them.
 */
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

bool PlayBulletin(std::string_view bytes, DisplaySink& sink) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  uint8_t attribute = kDefaultAttribute;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    bool ended = end != std::string_view::npos;
    std::string_view line = bytes.substr(start, (ended ? end : bytes.size()) - start);
    start = ended ? end + 1 : bytes.size();
    // A CR is dropped only in front of an LF; one at the end of an unended last line stays text.
    if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::vector<DisplayPiece> pieces = ParseDisplayLine(line);
    bool hasText = false, hasScreenCode = false;
    for (const DisplayPiece& p : pieces) {
      hasText |= p.kind == PieceKind::kText;
      hasScreenCode |= p.kind == PieceKind::kClearScreen || p.kind == PieceKind::kPause;
    }
    for (const DisplayPiece& p : pieces) {
      switch (p.kind) {
        case PieceKind::kText:
          sink.Text(p.text, attribute);
          break;
        case PieceKind::kColour:
          attribute = p.attribute;
          break;
        case PieceKind::kClearScreen:
          sink.ClearScreen();
          break;
        case PieceKind::kPause:
          // Stopping here also drops the rest of the line and its line end.
          if (!sink.Pause()) return false;
          break;
      }
    }
    // An empty line has neither flag set and so keeps its row. A last line without LF gets no line
    // end.
    if (ended && (hasText || !hasScreenCode)) sink.LineEnd();
  }
  return true;
}

}  // namespace vornix
