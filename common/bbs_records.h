// Record layouts of the BBS's own files that Vornix reads. Only the fields
// listed are used; every other byte is the BBS's business.
#pragma once

#include <cstddef>

namespace vornix {

// makewild.dat in BbsDir: the BBS setup; only the first record is read.
namespace bbs_setup {
inline constexpr size_t kRecordSize = 807;
inline constexpr size_t kSysopFirstName = 6;     // text 15
inline constexpr size_t kSysopLastName = 22;     // text 15
inline constexpr size_t kBbsName = 64;           // text 30
inline constexpr size_t kFileDataDir = 95;       // text 67, ends in "\"
inline constexpr size_t kUserDataDir = 163;      // text 67, ends in "\"
inline constexpr size_t kUserExtraDwords = 803;  // Word
inline constexpr const char* kFileName = "makewild.dat";
}  // namespace bbs_setup

// allusers.dat in UserDataDir: 870-byte records, each followed by
// 4 * UserExtraDwords bytes; no header.
namespace user_record {
inline constexpr size_t kRecordSize = 870;
inline constexpr size_t kUserName = 4;          // text 25
inline constexpr size_t kBirthDate = 810;       // Word, days since 1 January 1900
inline constexpr size_t kMessagesPosted = 816;  // Word
inline constexpr size_t kUploads = 818;         // Word
inline constexpr size_t kDownloads = 820;       // Word
inline constexpr size_t kTimesCalled = 822;     // Word
inline constexpr size_t kUploadKB = 834;        // LongInt
inline constexpr size_t kDownloadKB = 838;      // LongInt
inline constexpr const char* kFileName = "allusers.dat";
}  // namespace user_record

// allfiles.dat in FileDataDir: 297-byte records; record 0 is never a file.
namespace file_record {
inline constexpr size_t kRecordSize = 297;
inline constexpr size_t kRecordTag = 0;         // LongInt; 0 = a file entry
inline constexpr size_t kFileBytes = 4;         // LongInt
inline constexpr size_t kFileName = 8;          // text 12
inline constexpr size_t kFileDescription = 74;  // text 64
inline constexpr size_t kFileDownloads = 139;   // Word
inline constexpr size_t kAreaNumber = 143;      // Word, 1..999
inline constexpr const char* kDatabaseName = "allfiles.dat";
}  // namespace file_record

// FileArea.dat in BbsDir: 303-byte records; record k (from 1) is area k.
namespace area_record {
inline constexpr size_t kRecordSize = 303;
inline constexpr size_t kAreaName = 0;  // text 30
inline constexpr const char* kFileName = "FileArea.dat";
}  // namespace area_record

}  // namespace vornix
