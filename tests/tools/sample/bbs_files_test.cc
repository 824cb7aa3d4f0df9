// Single records of the sample's BBS files.
#include "tools/sample/bbs_files.h"

#include <gtest/gtest.h>

#include "common/bbs_records.h"
#include "common/bytes.h"
#include "tools/sample/sample_names.h"

namespace vornix::sample {
namespace {

TEST(SampleUsersTest, BirthdaysOnTheTwentyNinthOfFebruaryFallInLeapYears) {
  DateTime today{2028, 2, 29, 9, 0, 0};
  int onToday = 0;
  for (uint64_t index = 0; index < 400; ++index) {
    std::string r = UserRecord(5, index, today);
    ASSERT_EQ(r.size(), 870u + 4u * kSampleUserExtraDwords);
    int y, m, d;
    DateOfSerialDay(SerialDay(1900, 1, 1) + GetU16(reinterpret_cast<const uint8_t*>(&r[810])), y, m,
                    d);
    if (m == 2 && d == 29) {
      ++onToday;
      EXPECT_TRUE(IsLeapYear(y)) << y;
    }
    EXPECT_LE(d, DaysInMonth(y, m));
  }
  EXPECT_GE(onToday, 3);  // the sysop, user 3 and the lower-case user at least
}

}  // namespace
}  // namespace vornix::sample
