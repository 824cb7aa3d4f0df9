/*
 * Makes a single pass in which each record is read, decoded, filtered and then offered to the four
 * rankings and the birthday list, so memory use does not grow with a list of all users.
 */
#include "generator/users/user_scan.h"

#include <cstring>

#include "common/bbs_records.h"

namespace vornix::users {

UserScan ScanUsers(BufferedReader& reader, uint16_t extraDwords, int listSize,
                   const ExclusionList& excluded, const DateTime& today, ScanProgress& progress) {
  UserScan scan;
  for (int k = 0; k < 4; ++k) scan.Tables[k] = EmptyRankTable(listSize, RankKey(k));
  const size_t tail = 4 * size_t(extraDwords);

  uint8_t record[user_record::kRecordSize];
  while (!reader.AtEnd()) {
    size_t got = reader.Read(record, sizeof record);
    // A short last record is passed over below; clear what it did not fill.
    if (got < sizeof record) std::memset(record + got, 0, sizeof record - got);
    // Done before the filter, so that a rejected user's extra bytes are passed over too and the
    // next read starts on a record; extraDwords of 3 skips 12 bytes.
    reader.Skip(tail);

    UserRecord user = DecodeUserRecord(record);
    if (!IsCountedUser(user, got, excluded)) continue;
    progress.ShowUser(user.Name);

    const RankEntry entry = RankEntryOf(user);
    for (RankTable& table : scan.Tables) {
      if (Qualifies(table, entry)) AdmitEntry(table, entry);
    }
    if (BirthdayMatchesToday(user.BirthDate, today)) AddBirthday(scan.Birthdays, user.Name);
  }
  progress.Finish();
  return scan;
}

}  // namespace vornix::users
