#include "generator/users/build_user_bulletins.h"

#include <algorithm>

#include "generator/users/birthday_bulletin.h"
#include "generator/users/top_callers_bulletin.h"
#include "generator/users/top_updn_bulletin.h"
#include "generator/users/user_scan.h"
#include "platform/buffered_reader.h"
#include "platform/bulletin_writer.h"
#include "platform/file.h"

namespace vornix::users {

UsersResult BuildUserBulletins(const RunContext& run, const UsersJob& job, Screen& screen) {
  // The run driver asks for 10; more than the tables' slots cannot be shown.
  const int n = std::clamp<int>(job.ListSize, 0, kRankTableCapacity);
  const ExclusionList excluded(job.ExcludeNames);

  // Read-only, so the BBS may keep the file open meanwhile.
  File users = run.Host.Open(job.UserFile, Access::kRead);
  const DateTime& today = run.Now;
  ScanProgress progress(screen);
  progress.ShowDate(today);

  UserScan scan;
  {
    BufferedReader reader(users);
    scan = ScanUsers(reader, job.ExtraDwords, n, excluded, today, progress);
  }
  users.Close();

  for (RankTable& table : scan.Tables) SortTableDescending(table);
  if (job.TopUpDn) {
    WriteBulletin(run.Host, job.TopUpDnPath, [&](LineSink& out) {
      WriteTopUpDnBulletin(out, scan.Tables[kByUploads], scan.Tables[kByDownloads], n);
    });
  }
  if (job.TopCallers) {
    WriteBulletin(run.Host, job.TopCallsPath, [&](LineSink& out) {
      WriteTopCallersBulletin(out, scan.Tables[kByCalls], scan.Tables[kByMessages], n);
    });
  }
  // Written whenever someone has a birthday today; otherwise an older copy stays.
  if (job.Birthdays && scan.Birthdays.Count > 0) {
    WriteBulletin(run.Host, job.BirthdayPath, [&](LineSink& out) {
      WriteBirthdayBulletin(out, scan.Birthdays, scan.Birthdays.Count, today);
    });
  }
  return UsersResult{scan.Tables, n, scan.Birthdays};
}

}  // namespace vornix::users
