/*
 * Builds user files in memory: UserFileBytes joins one record per user in the order given, and
 * UserRecordBytes lays each out at the user_record offsets. BirthDateOf supplies values for the
 * birth date field.
 */
#include "tests/generator/users/user_file.h"

#include "common/bbs_records.h"
#include "common/bytes.h"
#include "common/stamp.h"
#include "common/text.h"

namespace vornix::testing {

std::string UserRecordBytes(const TestUser& user, uint16_t extraDwords) {
  std::string bytes(user_record::kRecordSize, '\0');
  // The noise must go in before the fields, or it would overwrite them.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(0x5A ^ (i * 7));
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  WriteText(p + user_record::kUserName, 25, user.name);
  PutU16(p + user_record::kBirthDate, user.birthDate);
  PutU16(p + user_record::kMessagesPosted, user.messages);
  PutU16(p + user_record::kUploads, user.uploads);
  PutU16(p + user_record::kDownloads, user.downloads);
  PutU16(p + user_record::kTimesCalled, user.calls);
  PutI32(p + user_record::kUploadKB, user.uploadKB);
  PutI32(p + user_record::kDownloadKB, user.downloadKB);
  // Appending may move the buffer and leave p dangling, so the tail comes after the last write
  // through p.
  bytes.append(4 * size_t(extraDwords), '\xFF');
  return bytes;
}

std::string UserFileBytes(const std::vector<TestUser>& users, uint16_t extraDwords) {
  std::string bytes;
  for (const TestUser& user : users) bytes += UserRecordBytes(user, extraDwords);
  return bytes;
}

uint16_t BirthDateOf(int year, int month, int day) {
  // 1 January 1900 gives 0 and 11 April 1900 gives 100; dates before 1900 would wrap around.
  return uint16_t(SerialDay(year, month, day) - SerialDay(1900, 1, 1));
}

}  // namespace vornix::testing
