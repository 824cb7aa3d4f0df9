/*
 * Formats the date of a single clock reading, so its parts agree.
 */
#include "platform/today_text.h"

#include "common/day_number.h"
#include "platform/clock.h"

namespace vornix {

std::string TodayText() {
  DateTime now = Now();
  return DateText({now.year, now.month, now.day});
}

}  // namespace vornix
