/*
 * Writes the top files box: a title, the frame, one row per ranked file and the program title.
 * WriteTopFilesBulletin walks the table in its order and fetches each record through readRecord;
 * Row turns that record into a coloured line, with Fit holding name and description to fixed
 * widths.
 */
#include "generator/files/top_files_bulletin.h"

#include <algorithm>
#include <string>

#include "common/cp437.h"
#include "common/display_text.h"
#include "common/program_title.h"
#include "common/text.h"
#include "generator/files/listing_bulletin.h"

namespace vornix::files {

namespace {

// The limit includes the two blanks and the code @0F@: with the fixed words they take 35
// characters, which leaves 44 for the BBS name.
constexpr size_t kTitleCapacity = 79;

// text followed by blanks and cut to exactly width characters; what it holds
// acts neither as a display code (judged with following, what the row writes
// next) nor as a terminal control.
std::string Fit(std::string_view text, size_t width, std::string_view following) {
  return SafeDisplayField(text.substr(0, std::min(text.size(), width)), width, following);
}

// The third argument of Fit must equal what is written right behind the field, so change both
// together. Between the bars stand 13 + 5 + 5 + 2 + 47 + 1 = 73 visible characters.
std::string Row(const FileRecord& file) {
  return std::string("  @1F@│@1A@"_cp437) + Fit(file.FileName.view(), 13, "@1E@") + "@1E@" +
         RightAlign(std::to_string(file.FileDownloads), 5) + "@1E@" +
         KilobytesText(file.FileBytes) + "K " + "@1A@" +
         Fit(file.FileDescription.view(), 47, " @1F@") + std::string(" @1F@│@07@"_cp437);
}

}  // namespace

void WriteTopFilesBulletin(LineSink& sink, std::string_view bbsName, const TopFileTable& table,
                           const RecordReader& readRecord) {
  sink.Line("@CLS@");
  std::string title =
      Cut("  @0F@Top 15 Files Downloaded From " + std::string(bbsName), kTitleCapacity);
  sink.Line(Centered(title));
  sink.Line(
      "  @1F@╒═════════════════════════════════════════════════════════════════════════╕@07@"_cp437);
  sink.Line(
      "  @1F@│@1E@    File     Dnlds  Size                Description @1F@                     │@07@"_cp437);
  sink.Line(
      "  @1F@╞═════════════════════════════════════════════════════════════════════════╡@07@"_cp437);
  for (int i = 0; i < kTopFilesShown && table[i].Record != 0; ++i) {
    sink.Line(Row(readRecord(table[i].Record)));
  }
  sink.Line(
      "  @1F@╘═════════════════════════════════════════════════════════════════════════╛@07@"_cp437);
  sink.Line(std::string(38, ' ') + std::string(kProgramTitle));
  sink.Line("@PAUSE@");
}

}  // namespace vornix::files
