// The fields of an allusers.dat record that the user bulletins read, and the
// tests that decide whether a user is counted at all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text.h"

namespace vornix::users {

using UserName = Text<25>;

struct UserRecord {
  UserName Name;
  uint16_t BirthDate = 0;  // days since 1 January 1900
  uint16_t MessagesPosted = 0;
  uint16_t Uploads = 0;
  uint16_t Downloads = 0;
  uint16_t TimesCalled = 0;
  int32_t UploadKB = 0;
  int32_t DownloadKB = 0;
};

// Decodes the used fields of one 870-byte record (user_record::kRecordSize bytes at p).
UserRecord DecodeUserRecord(const uint8_t* p);

// The names to leave out: the configured entries before the first empty one
// (entries behind an empty entry are never consulted).
class ExclusionList {
 public:
  explicit ExclusionList(const std::array<std::string, 10>& excludeNames);
  // Byte-for-byte (case-sensitive) match with one of the names.
  bool Excludes(std::string_view name) const;

 private:
  std::array<std::string, 10> names_;
  size_t count_ = 0;
};

// A user counts when, tested in this order, the name is not empty, not
// excluded, does not start with a lower-case letter a to z, and the whole
// record was read (a short last record is passed over).
bool IsCountedUser(const UserRecord& user, size_t bytesRead, const ExclusionList& excluded);

}  // namespace vornix::users
