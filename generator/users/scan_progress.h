// Progress of the user scan in the screen's current window (the status
// screen's two-line progress window): today's date, then each counted user's
// name. Plain screen output only, so plain mode prints none of it.
#pragma once

#include <cstdint>

#include "generator/users/birthday.h"
#include "generator/users/user_record.h"
#include "platform/screen.h"

namespace vornix::users {

class ScanProgress {
 public:
  // Drawing a name costs more than reading its record, so only every
  // kDrawEvery-th counted user is drawn; Finish() draws the last one, which
  // leaves the window exactly as drawing every name would.
  static constexpr uint32_t kDrawEvery = 64;

  explicit ScanProgress(Screen& screen) : screen_(screen) {}

  // Day and month blank-padded to two columns, then the year, on one line.
  void ShowDate(const DateTime& today);
  void ShowUser(const UserName& name);
  void Finish();

 private:
  void Draw(const UserName& name);

  Screen& screen_;
  uint32_t users_ = 0;
  bool lastDrawn_ = true;
  UserName last_;
};

}  // namespace vornix::users
