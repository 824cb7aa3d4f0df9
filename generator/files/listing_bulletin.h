// The file listing bulletin: plain text (no display codes) for downloading and
// printing. A header of three centred lines, then per area a block of its
// files with the area's totals and a form feed, then the grand totals and the
// credits trailer. The writer is fed the listed files in listing order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "generator/files/file_record.h"
#include "platform/line_sink.h"

namespace vornix::files {

// 40 plus half the text's length, rounded down: a text right-aligned in a
// field this wide stands centred on an 80-column line.
inline int CenterWidth(std::string_view text) {
  return 40 + int(text.size()) / 2;
}
// The text right-aligned in a field of CenterWidth(text).
std::string Centered(std::string_view text);
// Bytes in whole kilobytes of 1024, rounded to the nearest with halves away
// from zero (1536 bytes are 2K), right-aligned in 5 columns.
std::string KilobytesText(int64_t bytes);
// The same, appended to out.
void AppendKilobytes(std::string& out, int64_t bytes);

class ListingBulletin {
 public:
  // The name of an area, asked once per area block.
  using AreaNameLookup = std::function<std::string(int area)>;

  ListingBulletin(LineSink& sink, AreaNameLookup areaName);

  // today is the date as MM/DD/YYYY.
  void Header(std::string_view bbsName, std::string_view sysopName, std::string_view today);
  // One listed file: opens a new area block when its area differs from the
  // current one (closing the open block with its totals).
  void AddFile(const FileRecord& record);
  // The totals of the current area (area 0 with zero totals when no file was
  // listed), the grand totals and the trailer.
  void Finish(std::string_view bbsName);

  // For a listing written in pieces of whole areas, each by a writer of its
  // own: a piece ends its last area block with CloseArea, and the writer of
  // the header and the trailer absorbs each piece's totals, in order.
  void CloseArea();
  void Absorb(const ListingBulletin& piece);

  struct Totals {
    int64_t Downloads = 0;
    int64_t Files = 0;
    int64_t Bytes = 0;  // exact; shown as kilobytes / 1000 in megabytes
  };
  // The grand totals, complete after Finish.
  const Totals& grandTotals() const { return grand_; }
  // The area blocks that listed files.
  int areasListed() const { return areasListed_; }

 private:
  void AreaHeader(int area);
  void AreaTotals();

  LineSink& sink_;
  AreaNameLookup areaName_;
  std::string line_;  // reused for every file line
  int currentArea_ = 0;
  bool blockOpen_ = false;
  Totals area_;
  Totals grand_;
  int areasListed_ = 0;
  bool absorbed_ = false;  // pieces listed files: their blocks are closed
};

}  // namespace vornix::files
