// The run's report (vornix --json) filled from what each module returned:
// nothing is read again, and a module that did not run adds nothing.
#pragma once

#include "generator/activity/process_activity_logs.h"
#include "generator/files/build_file_bulletins.h"
#include "generator/report/run_report.h"
#include "generator/users/build_user_bulletins.h"

namespace vornix {

// The four top-ten tables as the bulletins the job wrote show them (the
// uploaders and downloaders with TopUpDn, the callers and message writers
// with TopCallers; empty slots left out) and today's birthdays.
void AddUsersPart(report::RunReport& report, const users::UsersJob& job,
                  const users::UsersResult& result);

// Each node whose record was written back, the all-nodes totals, the
// who-called list, under the labels of the search tables.
void AddActivityPart(report::RunReport& report, const activity::ActivityJob& job,
                     const activity::ActivityResult& result);

// The file listing's totals and the top files.
void AddFilesPart(report::RunReport& report, const files::FilesResult& result);

}  // namespace vornix
