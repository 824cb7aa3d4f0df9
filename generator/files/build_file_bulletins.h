// The file-area module: one pass over allfiles.dat, then the file listing and
// the top fifteen files bulletin.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/run_context.h"
#include "platform/screen.h"

namespace vornix {

// areas[a - 1] selects file area a. Texts are code page 437 bytes. The
// listing is dated with the run's date.
void BuildFileBulletins(const RunContext& run, const std::string& bbsDir,
                        const std::string& fileDatabase, const std::string& fileListPath,
                        const std::string& topFilesPath, bool topFiles, bool fileLister,
                        const std::array<uint8_t, 999>& areas, const std::string& bbsName,
                        const std::string& sysopName, Screen& screen);

}  // namespace vornix
