/*
 * Writes the bulletin to the sink in one pass over the files, starting an area block where the
 * area number changes and summing bytes for the closing line. It neither sorts nor groups: an area
 * that returns after another one gets a second header, so the caller's order decides the layout.
 */
#include "generator/history/new_files_bulletin.h"

#include <string>

#include "common/display_text.h"
#include "common/program_title.h"
#include "generator/files/listing_bulletin.h"

namespace vornix::history {

namespace {

// Matches the first run of dashes in Rule(); change both together.
constexpr size_t kFileNameColumns = 13;
constexpr std::string_view kHeading = "@0A@File Name     Size  File Description";

std::string Rule() {
  return "@0A@" + std::string(13, '-') + " " + std::string(5, '-') + " " + std::string(59, '-');
}

}  // namespace

void WriteNewFilesBulletin(const std::vector<ListedFile>& files, std::string_view today,
                           LineSink& sink) {
  sink.Line("@CLS@");
  sink.Line(std::string(30, ' ') + "@0F@ New Files on " + std::string(today));
  // No block is open yet: the first file's area differs from -1 and so writes the first header.
  int area = -1;
  int64_t bytes = 0;
  for (const ListedFile& f : files) {
    if (f.Area != area) {
      area = f.Area;
      sink.Line();
      sink.Line("@0B@" + std::string(23, ' ') + "**  File Area " + std::to_string(area) + "-" +
                SafeDisplayText(f.AreaName, " ") + " **");
      sink.Line(kHeading);
      sink.Line(Rule());
    }
    // Names and descriptions come from the file database: never codes.
    std::string line = "@0E@" + SafeDisplayField(f.FileName, kFileNameColumns, " ");
    files::AppendKilobytes(line, f.Bytes);
    line += "K ";
    line += SafeDisplayText(f.Description, "");
    sink.Line(line);
    bytes += f.Bytes;
  }
  sink.Line();
  if (files.empty()) {
    sink.Line("@0E@" + std::string(30, ' ') + "No new files");
  } else {
    // The sum is rounded once to the nearest kilobyte: 1535 bytes give 1K and 1536 give 2K.
    sink.Line("@0A@" + std::string(30, ' ') + std::to_string(files.size()) +
              (files.size() == 1 ? " new file, " : " new files, ") +
              std::to_string((bytes + 512) / 1024) + "K");
  }
  sink.Line();
  sink.Line("@07@" + std::string(38, ' ') + std::string(kProgramTitle));
  sink.Line("@PAUSE@");
}

}  // namespace vornix::history
