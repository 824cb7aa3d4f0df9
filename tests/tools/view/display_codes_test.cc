// The display-code parser and the walk over a whole bulletin.
#include "tools/view/display_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace vornix {
namespace {

// A line's pieces as a compact string: text as it stands, codes as {XY},
// [CLS] and [PAUSE].
std::string Pieces(std::string_view line) {
  std::string out;
  for (const DisplayPiece& p : ParseDisplayLine(line)) {
    switch (p.kind) {
      case PieceKind::kText:
        // The quotes show where a text piece starts and ends, so a test also notices when text is
        // split into two pieces or joined into one.
        out += "'" + std::string(p.text) + "'";
        break;
      case PieceKind::kColour: {
        char hex[8];
        // The attribute is printed as two capital digits, so @1f@ and @1F@ both come out as {1F}.
        std::snprintf(hex, sizeof hex, "{%02X}", p.attribute);
        out += hex;
        break;
      }
      case PieceKind::kClearScreen:
        out += "[CLS]";
        break;
      case PieceKind::kPause:
        out += "[PAUSE]";
        break;
    }
  }
  return out;
}

// Covers codes, near misses and false starts. In "@@1F@x" the first @ opens no code and stays
// text, and the second must still be tried as the start of {1F}.
TEST(ParseDisplayLine, TableOfCases) {
  struct Case {
    std::string_view line, expected;
  } cases[] = {
      {"", ""},
      {"plain", "'plain'"},
      {"@CLS@", "[CLS]"},
      {"@PAUSE@", "[PAUSE]"},
      {"@1F@", "{1F}"},
      {"@07@", "{07}"},
      {"@1f@", "{1F}"},  // hexadecimal digits in either case
      {"@aB@", "{AB}"},
      {"@cls@@Pause@", "[CLS][PAUSE]"},
      {" @1F@|@1E@ x@07@", "' '{1F}'|'{1E}' x'{07}"},
      {"@1F@@07@", "{1F}{07}"},
      // Not codes: shown as they stand.
      {"@", "'@'"},
      {"@@", "'@@'"},
      {"@1G@", "'@1G@'"},
      {"@1F", "'@1F'"},
      {"@1@", "'@1@'"},
      {"@123@", "'@123@'"},
      {"@CLS", "'@CLS'"},
      {"@PAUS@", "'@PAUS@'"},
      {"@ CLS@", "'@ CLS@'"},
      {"sysop@bbs.com", "'sysop@bbs.com'"},
      // A false start does not hide the code right after it.
      {"@@1F@x", "'@'{1F}'x'"},
      {"a@b@1E@c", "'a@b'{1E}'c'"},
      {"@1F@CLS@", "{1F}'CLS@'"},
      {"100% @ 9600@", "'100% @ 9600@'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    EXPECT_EQ(Pieces(c.line), c.expected);
  }
}

// Records what a bulletin does: text with its attribute when it changes,
// "|" for a line end, [CLS] and [PAUSE].
class Recorder : public DisplaySink {
 public:
  // Pauses are counted from 1, so the default of 0 matches none and the bulletin plays to its end.
  explicit Recorder(int stopAtPause = 0) : stopAtPause_(stopAtPause) {}
  void Text(std::string_view cp437, uint8_t attribute) override {
    // The attribute is written only when it differs from that of the last text. A colour code with
    // no text after it therefore leaves no trace in the output.
    if (attribute != last_) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "{%02X}", attribute);
      out += hex;
      last_ = attribute;
    }
    out += cp437;
  }
  void LineEnd() override { out += "|"; }
  void ClearScreen() override { out += "[CLS]"; }
  bool Pause() override {
    out += "[PAUSE]";
    // The count goes up before the comparison: with stopAtPause 1 the first pause returns false,
    // which tells the player to stop.
    return ++pauses_ != stopAtPause_;
  }
  std::string out;

 private:
  // No attribute byte equals -1, so the first text always shows its colour, even the default 07.
  int last_ = -1;
  int stopAtPause_;
  int pauses_ = 0;
};

// Covers line ends, colour lasting over lines, and the end of the text. A line with only a colour
// code still counts as an empty line, while one with a screen code and no text takes up no line:
// "@CLS@" with its CR LF gives [CLS] and no "|". A code cut by a line end or by Ctrl-Z stays text.
TEST(PlayBulletin, TableOfCases) {
  struct Case {
    std::string_view name, bytes, expected;
  } cases[] = {
      {"empty file", "", ""},
      {"default colour", "hi\r\n", "{07}hi|"},
      {"LF alone ends a line", "a\nb\n", "{07}a|b|"},
      {"last line without line end", "a\r\nb", "{07}a|b"},
      {"colour lasts across lines", "@1E@a\r\nb\r\n@07@c\r\n", "{1E}a|b|{07}c|"},
      {"blank line", "a\r\n\r\nb\r\n", "{07}a||b|"},
      {"colour-only line is an empty line", "@1F@\r\nx\r\n", "|{1F}x|"},
      {"screen codes alone take no room", "@CLS@\r\nx\r\n@PAUSE@\r\n", "[CLS]{07}x|[PAUSE]"},
      {"screen code with colours takes no room", "@CLS@@1F@\r\nx\r\n", "[CLS]{1F}x|"},
      {"screen code beside text keeps the line", "@CLS@Hello\r\n", "[CLS]{07}Hello|"},
      {"code split by CR LF", "@1\r\nF@x\r\n", "{07}@1|F@x|"},
      {"code split by LF", "@CL\nS@\n", "{07}@CL|S@|"},
      {"code split by a lone CR stays text", "@1\rF@\r\n", "{07}@1\rF@|"},
      {"at sign at the end of the file", "abc@", "{07}abc@"},
      {"unfinished code at the end of the file", "x\r\n@1F", "{07}x|@1F"},
      {"Ctrl-Z ends the text", "a\r\n\x1A@CLS@junk\r\n", "{07}a|"},
      {"Ctrl-Z inside a code",
       "@1\x1A"
       "F@",
       "{07}@1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // A new recorder for each case starts with no colour and no pauses counted.
    Recorder r;
    // True means that the bulletin played to its end, which holds here even with a @PAUSE@ in it,
    // since this recorder never asks to stop.
    EXPECT_TRUE(PlayBulletin(c.bytes, r));
    EXPECT_EQ(r.out, c.expected);
  }
}

// Bytes that arrive in pieces of any size play as the whole file does, also
// a line far longer than what is held of it, with codes on every side of
// the place where it is first played in part.
TEST(BulletinPlayer, PiecesOfAnySizePlayAsTheWholeFile) {
  std::string longLine;
  for (int i = 0; longLine.size() < 9000; ++i) {
    longLine += i % 3 == 0 ? "@1F@" : i % 3 == 1 ? "ab@" : "@PAUSE@x@c";
  }
  const std::string bulletins[] = {
      "@CLS@@1F@\r\nhello @1E@there\r\n@PAUSE@\r\n\r\nend\r",
      "@1\r\nF@x\r\n@CL\nS@\nabc@",
      longLine + "\r\n" + longLine,
      std::string(5000, 'x') + "@CLS@\r\n\x1A" + "@1F@after",
  };
  for (const std::string& bytes : bulletins) {
    Recorder whole;
    ASSERT_TRUE(PlayBulletin(bytes, whole));
    for (size_t piece : {size_t(1), size_t(2), size_t(3), size_t(6), size_t(7), size_t(4097)}) {
      SCOPED_TRACE(::testing::Message() << bytes.substr(0, 20) << " in pieces of " << piece);
      Recorder parts;
      BulletinPlayer player(parts);
      for (size_t at = 0; at < bytes.size(); at += piece) {
        ASSERT_TRUE(player.Feed(std::string_view(bytes).substr(at, piece)));
      }
      ASSERT_TRUE(player.Finish());
      EXPECT_EQ(parts.out, whole.out);
    }
  }
}

TEST(PlayBulletin, StopsWhenTheSinkSaysSoAtAPause) {
  Recorder r(/*stopAtPause=*/1);
  // The clear-screen code and "two" come after the pause and must not reach the sink. The pause's
  // own line end is not reported either.
  EXPECT_FALSE(PlayBulletin("one\r\n@PAUSE@\r\n@CLS@\r\ntwo\r\n", r));
  EXPECT_EQ(r.out, "{07}one|[PAUSE]");
}

}  // namespace
}  // namespace vornix
