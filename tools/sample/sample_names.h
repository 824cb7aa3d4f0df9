// Plausible names for the sample BBS: users, their home towns, files, file
// descriptions and area names. Each is a pure function of the seed and an
// index, so the user file and the activity logs agree on who is who.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornix::sample {

// Users with fixed names at fixed positions of allusers.dat (when the file is
// that long): accounts the configuration excludes, a name the user bulletins
// pass over because it starts with a lower-case letter, and a deleted record.
inline constexpr uint64_t kSysopUser = 0;      // "SYSOP", excluded
inline constexpr uint64_t kGuestUser = 1;      // "GUEST", excluded
inline constexpr uint64_t kLowerCaseUser = 5;  // "jimmy hacker"
inline constexpr uint64_t kDeletedUser = 7;    // empty name

// The name of user index (0-based position in allusers.dat; indexes past the
// end of the file name callers the database does not hold yet). At most 25
// characters, free of "[", "]", digits and of " at" and " on ".
std::string UserName(uint64_t seed, uint64_t index);
// "City, ST", at most 24 characters, with the same restrictions.
std::string UserCity(uint64_t seed, uint64_t index);

// A DOS file name (8.3, upper case) and a description of at most 64 characters.
std::string SampleFileName(uint64_t seed, uint64_t index);
std::string SampleFileDescription(uint64_t seed, uint64_t index);

// The name of file area 1..999, at most 30 characters.
std::string AreaName(int area);

// Short texts for the activity log's content lines.
const std::vector<std::string_view>& ConferenceNames();
const std::vector<std::string_view>& DoorNames();

// Every first name, last name and city the tables can produce (for tests).
const std::vector<std::string_view>& FirstNames();
const std::vector<std::string_view>& LastNames();
const std::vector<std::string_view>& Cities();

}  // namespace vornix::sample
