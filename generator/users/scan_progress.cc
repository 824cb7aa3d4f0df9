#include "generator/users/scan_progress.h"

#include <string>

#include "common/text.h"

namespace vornix::users {

void ScanProgress::ShowDate(const DateTime& today) {
  screen_.WriteLine(PadLeft(today.Day, 2, ' ') + PadLeft(today.Month, 2, ' ') +
                    std::to_string(today.Year));
}

void ScanProgress::ShowUser(const UserName& name) {
  lastDrawn_ = users_++ % kDrawEvery == 0;
  if (lastDrawn_) {
    Draw(name);
  } else {
    last_ = name;
  }
}

void ScanProgress::Finish() {
  if (!lastDrawn_) Draw(last_);
  lastDrawn_ = true;
}

// The name on its own line (which scrolls the window), then again from
// column 10 of the first line, and the line below cleared.
void ScanProgress::Draw(const UserName& name) {
  screen_.WriteLine(name.view());
  screen_.MoveTo(10, 1);
  screen_.Write(name.view());
  screen_.WriteLine();
  screen_.ClearToEndOfLine();
}

}  // namespace vornix::users
