/*
 * Turns a stream of file records into the lines of a text listing, sending each line straight to
 * the sink. AddFile notices a change of area and closes the old block before it opens the next, so
 * the records have to arrive grouped by area. Sums gather in area_; AreaTotals prints them, adds
 * them to grand_ and clears them. A listing can also be written in pieces by several writers: each
 * piece ends with CloseArea, and the writer that calls Finish takes over their sums with Absorb
 * beforehand.
 */
#include "generator/files/listing_bulletin.h"

#include <charconv>

#include "common/cp437.h"
#include "common/format.h"
#include "common/text.h"

namespace vornix::files {

namespace {

constexpr int64_t kBytesPerMegabyte = 1024 * 1000;  // the listing's megabyte: 1000 kilobytes
constexpr size_t kFileNameColumns = 13;

// The two author lines stand centred under "- by -" (columns 42 to 47).
constexpr std::string_view kFirstAuthor = "The Brellan BBS Team";
constexpr std::string_view kSecondAuthor = "The Vornix Contributors";

// n must not be negative: the cast would turn -1 into an enormous length.
std::string Blanks(int n) {
  return std::string(size_t(n), ' ');
}

// The shared axis runs between columns 44 and 45, hence 88 as twice the columns left of it: the
// first author's 20 characters get (88 - 20) / 2 = 34 blanks and fill columns 35 to 54.
std::string UnderBy(std::string_view author) {
  return Blanks((88 - int(author.size())) / 2) + std::string(author);
}

}  // namespace

std::string Centered(std::string_view text) {
  return RightAlign(text, CenterWidth(text));
}

void AppendKilobytes(std::string& out, int64_t bytes) {
  // bytes / 1024 is exact in a double, so only the one rounding rule decides.
  char digits[24];
  char* end =
      std::to_chars(digits, digits + sizeof digits, RoundHalfAway(double(bytes) / 1024.0)).ptr;
  size_t length = size_t(end - digits);
  // Only short numbers are padded: a size of 100000 kilobytes or more is written whole and pushes
  // the rest of its line to the right.
  if (length < 5) out.append(5 - length, ' ');
  out.append(digits, length);
}

std::string KilobytesText(int64_t bytes) {
  std::string out;
  AppendKilobytes(out, bytes);
  return out;
}

ListingBulletin::ListingBulletin(LineSink& sink, AreaNameLookup areaName)
    : sink_(sink), areaName_(std::move(areaName)) {}

void ListingBulletin::Header(std::string_view bbsName, std::string_view sysopName,
                             std::string_view today) {
  sink_.Line(Centered(bbsName));
  sink_.Line(Centered("Sysop: " + std::string(sysopName)));
  sink_.Line(Centered("This Listing Created On: " + std::string(today)));
}

void ListingBulletin::AddFile(const FileRecord& record) {
  if (record.AreaNumber != currentArea_) {
    // Has to run before currentArea_ changes, because AreaTotals prints that number above the sums
    // of the block being closed.
    if (blockOpen_) AreaTotals();
    currentArea_ = record.AreaNumber;
    AreaHeader(currentArea_);
    blockOpen_ = true;
    ++areasListed_;
  }
  std::string_view name = record.FileName.view();
  line_.assign(name);
  if (name.size() < kFileNameColumns) line_.append(kFileNameColumns - name.size(), ' ');
  AppendKilobytes(line_, record.FileBytes);
  line_ += "K ";
  line_ += record.FileDescription.view();
  sink_.Line(line_);
  area_.Downloads += record.FileDownloads;
  area_.Files += 1;
  area_.Bytes += record.FileBytes;
}

void ListingBulletin::AreaHeader(int area) {
  std::string name = areaName_(area);
  sink_.Line();
  sink_.Line(Blanks(23) + "**  File Area " + std::to_string(area) + "-" + name + " **");
  sink_.Line();
  sink_.Line();
  sink_.Line("File Name     Size  File Description");
  sink_.Line(std::string(13, '-') + " " + std::string(5, '-') + " " + std::string(59, '-'));
}

void ListingBulletin::AreaTotals() {
  sink_.Line();
  sink_.Line();
  sink_.Line(Blanks(30) + "Totals for area: " + std::to_string(currentArea_));
  sink_.Line(Blanks(30) + "Total Downloads: " + std::to_string(area_.Downloads));
  sink_.Line(Blanks(30) + "Total Files    : " + std::to_string(area_.Files));
  sink_.Line(Blanks(30) + "Total Megs     : " + FormatRatio(area_.Bytes, kBytesPerMegabyte, 2, 7));
  sink_.Line("\f");
  grand_.Downloads += area_.Downloads;
  grand_.Files += area_.Files;
  grand_.Bytes += area_.Bytes;
  area_ = Totals{};
}

void ListingBulletin::CloseArea() {
  if (blockOpen_) AreaTotals();
  blockOpen_ = false;
}

// Only the piece's grand_ is read, so a piece whose last block is still open would lose that
// block's sums.
void ListingBulletin::Absorb(const ListingBulletin& piece) {
  grand_.Downloads += piece.grand_.Downloads;
  grand_.Files += piece.grand_.Files;
  grand_.Bytes += piece.grand_.Bytes;
  areasListed_ += piece.areasListed_;
  // A piece that listed nothing leaves the flag alone, so a listing without files still gets its
  // totals block for area 0 from Finish.
  absorbed_ |= piece.areasListed_ > 0;
}

void ListingBulletin::Finish(std::string_view bbsName) {
  if (blockOpen_ || !absorbed_) AreaTotals();
  blockOpen_ = false;
  sink_.Line(Centered("Grand File Totals for:"));
  sink_.Line(Centered(bbsName));
  sink_.Line();
  sink_.Line(Blanks(28) + "Total System Downloads: " + std::to_string(grand_.Downloads));
  sink_.Line(Blanks(28) + "Total System Files    : " + std::to_string(grand_.Files));
  sink_.Line(Blanks(28) +
             "Total System Megs     : " + FormatRatio(grand_.Bytes, kBytesPerMegabyte, 2, 8));
  sink_.Line();
  sink_.Line();
  sink_.Line(Blanks(38) + std::string("Vornix v4.1α"_cp437));
  sink_.Line(Blanks(22) + "This Has Been Another Product Of Brellan BBS!");
  sink_.Line(Blanks(41) + "- by -");
  sink_.Line(UnderBy(kFirstAuthor));
  sink_.Line(Blanks(43) + "&");
  sink_.Line(UnderBy(kSecondAuthor));
}

}  // namespace vornix::files
