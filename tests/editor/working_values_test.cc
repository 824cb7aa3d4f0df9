// Numbers as text and Boolean runs as masks.
#include "editor/working_values.h"

#include <gtest/gtest.h>

#include <array>

namespace vornix {
namespace {

TEST(WorkingValuesTest, PadNumber) {
  EXPECT_EQ(PadNumber(1, 3), "  1");
  EXPECT_EQ(PadNumber(16, 3), " 16");
  EXPECT_EQ(PadNumber(100, 3), "100");
  EXPECT_EQ(PadNumber(1234, 3), "1234");
  EXPECT_EQ(PadNumber(0, 3), "  0");
}

TEST(WorkingValuesTest, TextToInt) {
  struct Case {
    const char* text;
    int32_t value;
  };
  for (const Case& c :
       {Case{"7", 7}, Case{"  7", 7}, Case{" 3", 3}, Case{"255", 255}, Case{"300", 300},
        Case{"-5", -5}, Case{"+4", 4}, Case{"", 0}, Case{"   ", 0}, Case{"abc", 0}, Case{"3a", 0},
        Case{"7 ", 0}, Case{"1 2", 0}, Case{"-", 0}, Case{"2147483647", 2147483647},
        Case{"2147483648", 0}, Case{"-2147483648", -2147483647 - 1}, Case{"99999999999", 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToInt(c.text), c.value);
  }
}

TEST(WorkingValuesTest, PackAndUnpackTouchOnlyTheirRun) {
  std::array<uint8_t, 40> bools{};
  bools[16] = 1;     // element 17
  bools[17] = 0xFF;  // element 18: any non-zero byte is true
  bools[31] = 2;     // element 32
  bools[32] = 1;     // element 33: outside the run
  EXPECT_EQ(PackBools(bools, 17, 16), 0x8003);
  EXPECT_EQ(PackBools(bools, 1, 16), 0);

  UnpackBools(bools, 17, 16, 0x0102);
  EXPECT_EQ(bools[16], 0);
  EXPECT_EQ(bools[17], 1);  // stored as 1
  EXPECT_EQ(bools[24], 1);  // bit 8: element 25
  EXPECT_EQ(bools[31], 0);
  EXPECT_EQ(bools[32], 1);  // untouched
  EXPECT_EQ(bools[15], 0);

  std::array<uint8_t, 11> flags{};
  UnpackBools(flags, 1, 11, 0xFFFF);  // only eleven elements change
  EXPECT_EQ(PackBools(flags, 1, 11), 0x07FF);
}

}  // namespace
}  // namespace vornix
