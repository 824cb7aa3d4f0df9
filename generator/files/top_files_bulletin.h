// The top fifteen files bulletin: the most downloaded files of the selected
// areas in a coloured box, with the BBS's display codes ("@CLS@", "@1F@", ...).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "generator/files/file_record.h"
#include "generator/files/top_files_table.h"
#include "platform/line_sink.h"

namespace vornix::files {

// Reads a file's record again by its 1-based record number.
using RecordReader = std::function<FileRecord(uint32_t record)>;

// Writes the bulletin: the table gives the order and the number of rows (up
// to 15, ending at the first empty slot); every value shown comes from the
// record read again.
void WriteTopFilesBulletin(LineSink& sink, std::string_view bbsName, const TopFileTable& table,
                           const RecordReader& readRecord);

}  // namespace vornix::files
