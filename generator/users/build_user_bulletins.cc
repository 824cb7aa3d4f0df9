#include "generator/users/build_user_bulletins.h"

#include <algorithm>

#include "generator/users/birthday_bulletin.h"
#include "generator/users/top_callers_bulletin.h"
#include "generator/users/top_updn_bulletin.h"
#include "generator/users/user_scan.h"
#include "platform/file.h"

namespace vornix {

void BuildUserBulletins(const RunContext& run, int16_t listSize, uint16_t extraDwords,
                        const std::string& topUpDnPath, const std::string& topCallsPath,
                        const std::string& birthdayPath, const std::string& userFile,
                        const std::array<std::string, 10>& excludeNames, bool topUpDn,
                        bool topCallers, Screen& screen) {
  // The run driver asks for 10; more than the tables' slots cannot be shown.
  const int n = std::clamp<int>(listSize, 0, kRankTableCapacity);
  const ExclusionList excluded(excludeNames);

  // Read-only, so the BBS may keep the file open meanwhile.
  File users = run.env.Open(userFile, Access::kRead);
  const DateTime& today = run.now;
  ScanProgress progress(screen);
  progress.ShowDate(today);

  UserScan scan;
  {
    BufferedReader reader(users);
    scan = ScanUsers(reader, extraDwords, n, excluded, today, progress);
  }
  users.Close();

  for (RankTable& table : scan.tables) SortTableDescending(table);
  if (topUpDn) {
    WriteTopUpDnBulletin(run.env, topUpDnPath, scan.tables[kByUploads], scan.tables[kByDownloads],
                         n);
  }
  if (topCallers) {
    WriteTopCallersBulletin(run.env, topCallsPath, scan.tables[kByCalls], scan.tables[kByMessages],
                            n);
  }
  // Written whenever someone has a birthday today; otherwise an older copy stays.
  if (scan.birthdays.count > 0) {
    WriteBirthdayBulletin(run.env, birthdayPath, scan.birthdays, scan.birthdays.count, today);
  }
}

}  // namespace vornix
