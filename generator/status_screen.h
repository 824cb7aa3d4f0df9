// The status screen: one box in the middle of a blank screen with the short
// title, the configuration's name, twelve function cells with a state mark
// each, and a two-line progress window in which the running module writes.
//
// Screen columns 13..63, rows 7..17 hold the box; the progress window is
// columns 14..62 of rows 10..11 (the box's rows 4 and 5).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/config_record.h"
#include "platform/screen.h"

namespace vornix {

namespace status_attr {
inline constexpr uint8_t kBackground = 0x0A;   // light green on black
inline constexpr uint8_t kBox = 0x70;          // black on light grey: box, marks, cells on
inline constexpr uint8_t kSwitchedOff = 0x7F;  // white on light grey: cells off
}  // namespace status_attr

// Marks, in code page 437.
inline constexpr char kMarkPending = char(249);  // ∙
inline constexpr char kMarkRunning = char(175);  // »
inline constexpr char kMarkDone = char(251);     // √

// The box's second line, ending by box column 39.
inline constexpr std::string_view kStatusCredit = "a product of Brellan BBS";

inline constexpr int kBoxLeft = 13, kBoxTop = 7, kBoxRight = 63, kBoxBottom = 17;
inline constexpr int kProgressLeft = 14, kProgressTop = 10, kProgressRight = 62,
                     kProgressBottom = 11;

// The twelve function cells, named after the text each shows, in screen
// order: four to a row, left to right, from box row 9 on.
enum class StatusCell {
  kFileList = 1,
  kTopFiles,
  kTopUpDn,
  kTopCall,
  kActLog,
  kCombLog,
  kWhoYest,
  kDirVideo,
  kBarChart,
  kBirthday,
  kTrim,
  kLogBackup,
};
inline constexpr int kStatusCellCount = 12;

// The cell's place in screen order, 1..12.
inline constexpr int CellNumber(StatusCell cell) {
  return static_cast<int>(cell);
}

// Which functions are switched on, one flag per cell.
class StatusCells {
 public:
  bool& operator[](StatusCell cell) { return on_[size_t(CellNumber(cell) - 1)]; }
  bool operator[](StatusCell cell) const { return on_[size_t(CellNumber(cell) - 1)]; }
  bool operator==(const StatusCells&) const = default;

 private:
  std::array<bool, kStatusCellCount> on_{};
};

// The cells as the configuration sets them (after the options).
StatusCells FillStatusCells(const ConfigRecord& config);

// Box coordinates of a cell.
inline int CellColumn(StatusCell cell) {
  return (CellNumber(cell) - 1) % 4 * 13 + 1;
}
inline int CellRow(StatusCell cell) {
  return (CellNumber(cell) - 1) / 4 + 9;
}

// Clears the screen and draws the empty box with its header and rules.
// shortName (at most 12 characters) is right-aligned after " Cfg File : ".
// Leaves the status box as the current window.
void DrawStatusFrame(Screen& screen, std::string_view shortName);
// Draws the twelve cells with their pending marks, switched-off cells in
// white. daysText follows the trim cell's "∙ Trim ". REQUIRES: the status box is
// the current window.
void DrawStatusGrid(Screen& screen, const StatusCells& cells, std::string_view daysText);
// Writes mark over the first character of the cell, black on light grey.
// Leaves the status box as the current window.
void MarkCell(Screen& screen, StatusCell cell, char mark);
// Makes the progress window the current window and clears it.
void OpenProgressWindow(Screen& screen);

}  // namespace vornix
