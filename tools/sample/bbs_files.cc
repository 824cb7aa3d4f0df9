/*
 * Builds the BBS's data files as fixed-size binary records. A record starts as a zero-filled
 * string of its full size, and text and integers are then put at their field offsets. User and
 * file records seed a generator from their own number, so one can be built alone and comes out the
 * same whatever was written before it. The Write functions pass the records to the sink in number
 * order.
 */
#include "tools/sample/bbs_files.h"

#include "common/bbs_records.h"
#include "common/bytes.h"
#include "common/text.h"
#include "tools/sample/sample_names.h"
#include "tools/sample/sample_random.h"

namespace vornix::sample {

namespace {

// The pointer goes stale if the string is resized, so records get their full size first.
uint8_t* Bytes(std::string& s) {
  return reinterpret_cast<uint8_t*>(s.data());
}

// Days since 1 January 1900 of a date.
uint16_t BirthDay(int year, int month, int day) {
  // 2 January 1900 gives 1. Sixteen bits reach into June 2079, and a date before 1900 would wrap
  // around.
  return uint16_t(SerialDay(year, month, day) - SerialDay(1900, 1, 1));
}

// Decided from the seed and index without touching the record's generator, so the other fields do
// not depend on it.
bool HasBirthdayToday(uint64_t seed, uint64_t index) {
  if (index == kSysopUser || index == kLowerCaseUser || index == 3) return true;
  return Mix(seed, index * 8 + 6) % 60 == 0;
}

bool IsTagged(uint64_t number, uint64_t files) {
  return number % 40 == 3 || number == files;
}

}  // namespace

std::string SetupRecord(const std::string& dataDir) {
  std::string r(bbs_setup::kRecordSize, '\0');
  uint8_t* p = Bytes(r);
  WriteText(p + bbs_setup::kSysopFirstName, 15, kSampleSysopFirstName);
  WriteText(p + bbs_setup::kSysopLastName, 15, kSampleSysopLastName);
  WriteText(p + bbs_setup::kBbsName, 30, kSampleBbsName);
  WriteText(p + bbs_setup::kFileDataDir, 67, dataDir);
  WriteText(p + bbs_setup::kUserDataDir, 67, dataDir);
  // Tells readers how long the tail of a user record is; it must match what UserRecord appends.
  PutU16(p + bbs_setup::kUserExtraDwords, kSampleUserExtraDwords);
  return r;
}

std::string UserRecord(uint64_t seed, uint64_t index, const DateTime& today) {
  std::string r(user_record::kRecordSize + 4 * kSampleUserExtraDwords, '\0');
  uint8_t* p = Bytes(r);
  // The constant differs from the one in FileRecordAt, so user n and file n do not share a
  // sequence.
  Random rng(seed, 0x5553455200000000ull + index);
  WriteText(p + user_record::kUserName, 25, UserName(seed, index));

  int year = today.Year - int(rng.Range(13, 80));
  int month = int(rng.Range(1, 12));
  int day = int(rng.Range(1, DaysInMonth(year, month)));
  // Replaces the drawn month and day after the draws are made. On 29 February 2024 a drawn year of
  // 2001 steps back to 2000.
  if (HasBirthdayToday(seed, index)) {
    month = today.Month;
    day = today.Day;
    while (day > DaysInMonth(year, month)) --year;  // 29 February: a leap year
  }
  PutU16(p + user_record::kBirthDate, BirthDay(year, month, day));

  // The counts are drawn for the fixed users too and then replaced.
  int64_t calls = 1 + rng.Skewed(3000);
  int64_t messages = rng.Skewed(1500);
  int64_t uploads = rng.Chance(1, 3) ? 0 : rng.Skewed(300);
  int64_t downloads = rng.Skewed(2000);
  if (index == kSysopUser) {  // busier than anyone, and excluded from the bulletins
    calls = 9999, messages = 5000, uploads = 900, downloads = 400;
  } else if (index == kGuestUser) {
    calls = 4000, messages = 10, uploads = 0, downloads = 1500;
  } else if (index == kLowerCaseUser) {
    calls = 3500, messages = 2000, uploads = 400, downloads = 3000;
  }
  PutU16(p + user_record::kMessagesPosted, uint16_t(messages));
  PutU16(p + user_record::kUploads, uint16_t(uploads));
  PutU16(p + user_record::kDownloads, uint16_t(downloads));
  PutU16(p + user_record::kTimesCalled, uint16_t(calls));
  // Kilobytes per file kept modest, so the "Meg" columns of the bulletins stay apart.
  PutI32(p + user_record::kUploadKB, int32_t(uploads * rng.Range(40, 300)));
  // Scaling the count keeps the two fields consistent: no downloads means 0 KB, and 3000 at 300 KB
  // make 900000.
  PutI32(p + user_record::kDownloadKB, int32_t(downloads * rng.Range(40, 300)));
  for (size_t i = 0; i < kSampleUserExtraDwords; ++i) {
    // Counting from 1 keeps the tail non-zero for the first user as well.
    PutU32(p + user_record::kRecordSize + 4 * i, uint32_t(index + 1));
  }
  return r;
}

// Record i describes the index that the activity logs pass to UserName, so callers and user
// records agree under one seed.
void WriteUsers(Sink& sink, uint64_t seed, uint64_t users, const DateTime& today) {
  for (uint64_t i = 0; i < users; ++i) sink.Write(UserRecord(seed, i, today));
}

std::string FileRecordAt(uint64_t seed, uint64_t number, uint64_t files, int areas) {
  std::string r(file_record::kRecordSize, '\0');
  uint8_t* p = Bytes(r);
  // The record count goes into the size field and leaves out the header itself.
  if (number == 0) {  // the header: a tag and the number of records behind it
    PutI32(p + file_record::kRecordTag, -1);
    PutI32(p + file_record::kFileBytes, int32_t(files));
    return r;
  }
  Random rng(seed, 0x46494C4500000000ull + number);
  PutI32(p + file_record::kRecordTag, IsTagged(number, files) ? 1 : 0);
  int64_t kb = rng.Chance(1, 10) ? rng.Range(1, 30) : rng.Range(20, 1500) + rng.Skewed(3000);
  // The remainder stays below 1024, so the size still comes to kb whole kilobytes.
  PutI32(p + file_record::kFileBytes, int32_t(kb * 1024 + rng.Range(0, 1023)));
  // Names count from 0 and records from 1, because record 0 is the header.
  WriteText(p + file_record::kFileName, 12, SampleFileName(seed, number - 1));
  WriteText(p + file_record::kFileDescription, 64, SampleFileDescription(seed, number - 1));
  PutU16(p + file_record::kFileDownloads, uint16_t(rng.Chance(1, 4) ? 0 : 1 + rng.Skewed(1200)));
  // Needs at least one area.
  PutU16(p + file_record::kAreaNumber, uint16_t(rng.Range(1, areas)));
  return r;
}

// Runs up to and including files, so files + 1 records are written and an empty list still has its
// header.
void WriteFiles(Sink& sink, uint64_t seed, uint64_t files, int areas) {
  for (uint64_t n = 0; n <= files; ++n) sink.Write(FileRecordAt(seed, n, files, areas));
}

void WriteAreas(Sink& sink, int areas) {
  // A record stores just the name, so the area number is given by its position.
  for (int a = 1; a <= areas; ++a) {
    std::string r(area_record::kRecordSize, '\0');
    WriteText(Bytes(r) + area_record::kAreaName, 30, AreaName(a));
    sink.Write(r);
  }
}

}  // namespace vornix::sample
