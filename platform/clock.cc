/*
 * Gives the fixed time if one is set, otherwise the host clock as local calendar fields; the fixed
 * time is one static shared by the whole process.
 */
#include "platform/clock.h"

#include <ctime>

namespace vornix {

namespace {
std::optional<DateTime>& Fixed() {
  static std::optional<DateTime> fixed;
  return fixed;
}
}  // namespace

DateTime Now() {
  if (Fixed()) return *Fixed();
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  DateTime now;
  // tm_year counts from 1900 and tm_mon from 0.
  now.year = local.tm_year + 1900;
  now.month = local.tm_mon + 1;
  now.day = local.tm_mday;
  now.hour = local.tm_hour;
  now.minute = local.tm_min;
  now.second = local.tm_sec;
  return now;
}

void SetFixedNow(std::optional<DateTime> fixed) {
  Fixed() = fixed;
}

}  // namespace vornix
