// The BBS's own data files as the sample writes them: makewild.dat, allusers.dat,
// allfiles.dat and FileArea.dat. Only the fields the generator reads are
// filled; every other byte is 0 (the tail dwords of each user record carry
// the user's number, so a reader that does not skip them goes wrong).
#pragma once

#include <cstdint>
#include <string>

#include "common/stamp.h"
#include "tools/sample/sample_sink.h"

namespace vornix::sample {

inline constexpr uint16_t kSampleUserExtraDwords = 2;
inline constexpr const char* kSampleBbsName = "Vornix Sample BBS";
inline constexpr const char* kSampleSysopFirstName = "Alex";
inline constexpr const char* kSampleSysopLastName = "Morgan";

// The one 807-byte record of makewild.dat; both data directories are dataDir.
std::string SetupRecord(const std::string& dataDir);

// allusers.dat: users records of 870 + 4 * kSampleUserExtraDwords bytes. Some
// users (the fixed ones of sample_names.h among them) have their birthday on
// today's month and day.
void WriteUsers(Sink& sink, uint64_t seed, uint64_t users, const DateTime& today);
// One user record with its tail.
std::string UserRecord(uint64_t seed, uint64_t index, const DateTime& today);

// allfiles.dat: a header record, then files records of 297 bytes in areas
// 1..areas. Records 3, 43, 83, ... and the last one carry a non-zero tag
// (deleted entries); the rest are file entries.
void WriteFiles(Sink& sink, uint64_t seed, uint64_t files, int areas);
std::string FileRecordAt(uint64_t seed, uint64_t number, uint64_t files, int areas);

// FileArea.dat: one 303-byte record per area, area 1 first.
void WriteAreas(Sink& sink, int areas);

}  // namespace vornix::sample
