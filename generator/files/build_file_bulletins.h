// The file-area module: one pass over allfiles.dat, then the file listing and
// the top fifteen files bulletin.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generator/files/file_listing.h"
#include "generator/files/file_record.h"
#include "platform/run_context.h"
#include "platform/screen.h"

namespace vornix::files {

// What the run driver asks of the module. Texts are code page 437 bytes.
struct FilesJob {
  std::string BbsDir;        // where FileArea.dat lies
  std::string FileDatabase;  // allfiles.dat
  std::string FileListPath;
  std::string TopFilesPath;
  bool FileLister = false;           // the file listing, dated with the run's date
  bool TopFiles = false;             // the top fifteen files
  std::array<uint8_t, 999> Areas{};  // Areas[a - 1] selects file area a
  std::string BbsName;
  std::string SysopName;  // first and last name
  // With FileLister: also return every listed file (for the history).
  bool KeepListed = false;
};

// A file of the listing, with its area's name.
struct ListedFileEntry {
  uint32_t Record = 0;  // 1-based in allfiles.dat
  FileRecord File;
  std::string AreaName;
};

// What the module computed, for the run's report.
struct FilesResult {
  std::optional<ListingSummary> Listing;  // with FileLister
  std::optional<std::vector<FileRecord>>
      TopFiles;  // with TopFiles: as listed, most downloads first
  std::optional<std::vector<ListedFileEntry>> Listed;  // with FileLister and KeepListed
};

FilesResult BuildFileBulletins(const RunContext& run, const FilesJob& job, Screen& screen);

}  // namespace vornix::files
