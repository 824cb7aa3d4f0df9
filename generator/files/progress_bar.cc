/*
 * Draws a labelled row of 20 cells and repaints single cells as work advances. StepTo turns a
 * count into a cell number and hands it to Step, which ignores numbers outside 1 to 20 and the
 * cell drawn last.
 */
#include "generator/files/progress_bar.h"

#include "common/cp437.h"
#include "common/format.h"

namespace vornix::files {

namespace {

constexpr uint8_t kLabelAttribute = 0x70;  // black on light grey
constexpr uint8_t kEmptyAttribute = 0x7F;  // bright white on light grey
constexpr std::string_view kCell = "▒"_cp437;

}  // namespace

ProgressBar::ProgressBar(Screen& screen, std::string_view label, int line)
    : screen_(screen), labelLength_(int(label.size())), line_(line) {
  screen_.MoveTo(kColumn, line_);
  screen_.SetAttribute(kLabelAttribute);
  screen_.Write(std::string(label) + ": ");
  screen_.SetAttribute(kEmptyAttribute);
  std::string cells;
  for (int i = 0; i < kCells; ++i) cells += kCell;
  screen_.Write(cells);
  screen_.SetAttribute(kLabelAttribute);
}

void ProgressBar::Step(int cell) {
  if (cell <= 0 || cell > kCells || cell == filled_) return;
  filled_ = cell;
  // For the label "Reading", cell 1 lands on column 7 + 10 + 1 + 1 = 19, right behind the colon
  // and blank.
  screen_.MoveTo(labelLength_ + kColumn + 1 + cell, line_);
  screen_.SetAttribute(kLabelAttribute);
  screen_.Write(kCell);
}

void ProgressBar::StepTo(int64_t done, int64_t total) {
  if (total <= 0) return;
  // With a total of 400, 10 done give 0.5, which rounds to cell 1.
  Step(int(RoundHalfAway(double(done) * kCells / double(total))));
}

}  // namespace vornix::files
