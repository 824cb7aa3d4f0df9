// The new-files bulletin (vornix --new-files PATH): the files of today's
// listing that the previous day's listing did not hold, in code page 437
// with the BBS's display codes, newest first, framed like the file listing:
// per area its header, the column heading and a file line each as the
// listing writes them; then the count and the program's title.
// "No new files" when there are none.
#pragma once

#include <string_view>
#include <vector>

#include "generator/history/history_day.h"
#include "platform/line_sink.h"

namespace vornix::history {

// files as FindNewFiles gives them; today is MM/DD/YYYY.
void WriteNewFilesBulletin(const std::vector<ListedFile>& files, std::string_view today,
                           LineSink& sink);

}  // namespace vornix::history
