// Builds allusers.dat contents for the user module's tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornix::testing {

struct TestUser {
  std::string name;
  uint16_t calls = 0;
  uint16_t messages = 0;
  uint16_t uploads = 0;
  uint16_t downloads = 0;
  int32_t uploadKB = 0;
  int32_t downloadKB = 0;
  uint16_t birthDate = 100;  // 11 April 1900: nobody's birthday in the tests' default date
};

// One 870-byte record followed by 4 * extraDwords tail bytes. The bytes the
// module must not read are filled with noise, the tail with 0xFF.
std::string UserRecordBytes(const TestUser& user, uint16_t extraDwords = 0);
std::string UserFileBytes(const std::vector<TestUser>& users, uint16_t extraDwords = 0);

// Day number (days since 1 January 1900) of a date.
uint16_t BirthDateOf(int year, int month, int day);

}  // namespace vornix::testing
