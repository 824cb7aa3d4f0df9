// Code page 437 as UTF-8 and the plain-text rendering.
#include <gtest/gtest.h>

#include <string>

#include "common/cp437.h"
#include "tools/view/text_renderer.h"

namespace vornix {
namespace {

// Every glyph of B0..DF, typed out as the PC shows them.
constexpr std::string_view kLineDrawing[] = {
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",  // B0
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",  // C0
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",  // D0
};

TEST(Cp437, LineDrawingRangeAsUtf8) {
  for (int b = 0xB0; b <= 0xDF; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(Cp437ByteToUtf8(uint8_t(b)), kLineDrawing[b - 0xB0]);
  }
  // The same bytes through the viewer's text output.
  std::string bytes;
  std::string expected;
  for (int b = 0xB0; b <= 0xDF; ++b) {
    bytes += char(b);
    expected += kLineDrawing[b - 0xB0];
  }
  EXPECT_EQ(BulletinAsText(bytes + "\r\n"), expected + "\n");
}

TEST(BulletinAsText, StripsCodesAndConverts) {
  std::string bulletin = "@CLS@\r\n";
  bulletin += " @1F@╒══╕@07@\r\n"_cp437;
  bulletin += " @1F@│@1E@Ünïcödé @ 50%@1F@│@07@\r\n"_cp437;
  bulletin += "@PAUSE@\r\n";
  EXPECT_EQ(BulletinAsText(bulletin), " ╒══╕\n │Ünïcödé @ 50%│\n");
}

TEST(BulletinAsText, ControlBytesShowAsGlyphs) {
  // An escape or a bell in a bulletin is never passed on raw; tabs are.
  EXPECT_EQ(BulletinAsText("\x1b[2J\x07\tx"), "←[2J•\tx\n");
}

}  // namespace
}  // namespace vornix
