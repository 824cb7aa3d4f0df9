// A labelled bar of 20 cells in the status screen's progress window:
// "Reading" while the database is scanned, "Writing" while the listing is
// written. Plain screen output: in plain mode (cron, pipes) it shows nowhere.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen.h"

namespace vornix::files {

class ProgressBar {
 public:
  static constexpr int kCells = 20;
  static constexpr int kColumn = 10;

  // Draws the label, ": " and 20 empty cells at column 10 of line (the
  // progress window's own lines, 1 or 2) and leaves the attribute at 0x70.
  ProgressBar(Screen& screen, std::string_view label, int line);

  // Fills cell (1..20), that one cell only: a bar that moves by more than a
  // cell at a time leaves the cells it passes over empty. Cell 0 draws
  // nothing, and a cell drawn last time is not drawn again, so stepping once
  // per record costs next to nothing.
  void Step(int cell);
  // Step to done * 20 / total, rounded to the nearest cell.
  void StepTo(int64_t done, int64_t total);

 private:
  Screen& screen_;
  int labelLength_;
  int line_;
  int filled_ = 0;
};

}  // namespace vornix::files
