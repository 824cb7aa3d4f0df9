#include "generator/users/user_record.h"

#include "common/bbs_records.h"
#include "common/bytes.h"

namespace vornix::users {

UserRecord DecodeUserRecord(const uint8_t* p) {
  UserRecord user;
  user.name.Decode(p + user_record::kUserName);
  user.birthDate = GetU16(p + user_record::kBirthDate);
  user.messagesPosted = GetU16(p + user_record::kMessagesPosted);
  user.uploads = GetU16(p + user_record::kUploads);
  user.downloads = GetU16(p + user_record::kDownloads);
  user.timesCalled = GetU16(p + user_record::kTimesCalled);
  user.uploadKB = GetI32(p + user_record::kUploadKB);
  user.downloadKB = GetI32(p + user_record::kDownloadKB);
  return user;
}

ExclusionList::ExclusionList(const std::array<std::string, 10>& excludeNames) {
  for (const std::string& name : excludeNames) {
    if (name.empty()) break;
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
  std::string_view name = user.name.view();
  if (name.empty()) return false;
  if (excluded.Excludes(name)) return false;
  if (name[0] >= 'a' && name[0] <= 'z') return false;
  return bytesRead == user_record::kRecordSize;
}

}  // namespace vornix::users
