// The terminal rendering: ANSI colours, screens and pauses.
#include "tools/view/ansi_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"

namespace vornix {
namespace {

TEST(AnsiColour, PcColoursMapOntoAnsi) {
  struct Case {
    uint8_t attribute;
    std::string_view expected;
  } cases[] = {
      {0x07, "\x1b[0;37;40m"},   // light grey on black
      {0x1F, "\x1b[0;97;44m"},   // white on blue
      {0x1E, "\x1b[0;93;44m"},   // yellow on blue
      {0x1A, "\x1b[0;92;44m"},   // light green on blue
      {0x06, "\x1b[0;33;40m"},   // brown
      {0x43, "\x1b[0;36;41m"},   // cyan on red
      {0x0C, "\x1b[0;91;40m"},   // light red
      {0x9F, "\x1b[0;97;104m"},  // high background bit: bright blue background
      {0xF0, "\x1b[0;30;107m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.attribute));
    EXPECT_EQ(AnsiColour(c.attribute), c.expected);
  }
}

struct Shown {
  std::string out;
  int pauses = 0;
};

// Renders with pausing when answers are given: the nth pause gets the nth
// answer (kGoOn once they run out).
std::string Render(std::string_view bulletin, Shown* shown, bool pausing,
                   std::vector<PauseAnswer> answers = {}) {
  std::function<PauseAnswer(std::string_view)> waitForKey;
  if (pausing) {
    waitForKey = [&](std::string_view prompt) {
      shown->out += prompt;
      shown->out += "<KEY>";
      size_t n = size_t(shown->pauses++);
      return n < answers.size() ? answers[n] : PauseAnswer::kGoOn;
    };
  }
  AnsiRenderer r([&](std::string_view s) { shown->out += s; }, waitForKey);
  PlayBulletin(bulletin, r);
  r.Finish();
  return shown->out;
}

TEST(AnsiRenderer, ColoursTextAndResetsAtLineEnds) {
  Shown s;
  Render(" @1F@│@1E@ x@07@\r\nend"_cp437, &s, false);
  EXPECT_EQ(s.out,
            "\x1b[0;37;40m \x1b[0;97;44m│\x1b[0;93;44m x\x1b[0m\n"
            "\x1b[0;37;40mend\x1b[0m\n");
}

TEST(AnsiRenderer, WithoutPausingScreensAreSeparatedByABlankLine) {
  Shown s;
  Render("@CLS@\r\na\r\n@PAUSE@\r\n@CLS@\r\nb\r\n@PAUSE@\r\n", &s, false);
  EXPECT_EQ(s.out, "\x1b[0;37;40ma\x1b[0m\n\n\x1b[0;37;40mb\x1b[0m\n");
  EXPECT_EQ(s.pauses, 0);
}

TEST(AnsiRenderer, PausingClearsScreensAndWaitsAfterAPrompt) {
  Shown s;
  Render("@CLS@\r\na\r\n@PAUSE@\r\n@CLS@b\r\n", &s, true);
  std::string out = s.out;
  EXPECT_EQ(s.pauses, 1);
  ASSERT_EQ(out.rfind("\x1b[H\x1b[2J", 0), 0u) << out;  // starts by clearing
  size_t key = out.find("<KEY>");
  ASSERT_NE(key, std::string::npos);
  // The prompt stands on its own line, after the text, and is erased after the key.
  EXPECT_NE(out.substr(0, key).find("a\x1b[0m\n\x1b[0;30;47m Press a key"), std::string::npos)
      << out;
  EXPECT_EQ(out.substr(key), "<KEY>\r\x1b[2K\x1b[H\x1b[2J\x1b[0;37;40mb\x1b[0m\n");
}

TEST(AnsiRenderer, NextBulletinAndQuitAtAPause) {
  for (PauseAnswer answer : {PauseAnswer::kNextBulletin, PauseAnswer::kQuit}) {
    SCOPED_TRACE(int(answer));
    Shown s;
    AnsiRenderer r([&](std::string_view text) { s.out += text; },
                   [&](std::string_view) {
                     s.out += "<KEY>";
                     return answer;
                   });
    EXPECT_FALSE(PlayBulletin("a\r\n@PAUSE@\r\nsecret\r\n", r));
    EXPECT_EQ(r.quit(), answer == PauseAnswer::kQuit);
    r.Finish();
    EXPECT_EQ(s.out.find("secret"), std::string::npos);
    EXPECT_TRUE(s.out.ends_with("<KEY>\r\x1b[2K")) << s.out;
  }
}

TEST(AnsiRenderer, NoRawEscapeFromTheBulletinReachesTheTerminal) {
  Shown s;
  Render("\x1b]0;owned\x07\x1b[2J", &s, false);
  // Our own sequences are the only ESC bytes: colour at the start, reset at the end.
  EXPECT_EQ(s.out, "\x1b[0;37;40m←]0;owned•←[2J\x1b[0m\n");
}

}  // namespace
}  // namespace vornix
