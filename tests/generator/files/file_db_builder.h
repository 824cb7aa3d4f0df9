// Test fixtures for the file-area module: allfiles.dat and FileArea.dat
// built from a few lines, with every byte the module does not read filled
// with noise so that a reader looking at the wrong place shows up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornix::testing {

struct FileEntry {
  int area = 1;
  std::string name;
  int32_t bytes = 0;
  uint16_t downloads = 0;
  std::string description;
  int32_t tag = 0;  // RecordTag: 0 is a file entry
};

// allfiles.dat: record 0 is a header that looks like a file entry of area 1
// with many downloads, which must never be listed or ranked.
class FileDbBuilder {
 public:
  FileDbBuilder();
  FileDbBuilder& Add(const FileEntry& entry);
  const std::string& bytes() const { return bytes_; }
  size_t records() const;

 private:
  std::string bytes_;
};

// One 297-byte record of allfiles.dat.
std::string FileRecordBytes(const FileEntry& entry);
// FileArea.dat with one 303-byte record per name, area 1 first.
std::string AreaFileBytes(const std::vector<std::string>& names);

}  // namespace vornix::testing
