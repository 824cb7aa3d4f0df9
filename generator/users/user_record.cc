/*
 * Turns raw record bytes into typed fields and decides which decoded users enter the statistics.
 * Decoding reads at fixed offsets and gets no length, so the caller must provide a whole record's
 * bytes even after a short read, and hand the true byte count to IsCountedUser.
 */
#include "generator/users/user_record.h"

#include "common/bbs_records.h"
#include "common/bytes.h"

namespace vornix::users {

UserRecord DecodeUserRecord(const uint8_t* p) {
  UserRecord user;
  user.Name.Decode(p + user_record::kUserName);
  user.BirthDate = GetU16(p + user_record::kBirthDate);
  user.MessagesPosted = GetU16(p + user_record::kMessagesPosted);
  user.Uploads = GetU16(p + user_record::kUploads);
  user.Downloads = GetU16(p + user_record::kDownloads);
  user.TimesCalled = GetU16(p + user_record::kTimesCalled);
  user.UploadKB = GetI32(p + user_record::kUploadKB);
  user.DownloadKB = GetI32(p + user_record::kDownloadKB);
  return user;
}

ExclusionList::ExclusionList(const std::array<std::string, 10>& excludeNames) {
  for (const std::string& name : excludeNames) {
    if (name.empty()) break;
    // Cut to the capacity of the record's name field, because a longer configured name could never
    // equal a stored one.
    names_[count_++] = Cut(name, UserName::kCapacity);
  }
}

bool ExclusionList::Excludes(std::string_view name) const {
  for (size_t i = 0; i < count_; ++i) {
    if (names_[i] == name) return true;
  }
  return false;
}

bool IsCountedUser(const UserRecord& user, size_t bytesRead, const ExclusionList& excluded) {
  std::string_view name = user.Name.view();
  // Has to come before name[0] is read below.
  if (name.empty()) return false;
  if (excluded.Excludes(name)) return false;
  if (name[0] >= 'a' && name[0] <= 'z') return false;
  return bytesRead == user_record::kRecordSize;
}

}  // namespace vornix::users
