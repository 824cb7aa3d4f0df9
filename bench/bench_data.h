// Inputs for the micro-benchmarks, made by the sample BBS maker so that they
// look like the files a real run reads: log lines, file records, a user file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/search_data.h"
#include "common/stamp.h"

namespace vornix::bench {

// The time the sample calls run up to.
DateTime BenchNow();

// One call block of a node log: its header line and its content lines.
struct LogCall {
  std::string header;
  std::vector<std::string> lines;
};

// The calls of a sample node log of `calls` calls spread over `days` days.
std::vector<LogCall> SampleCalls(int node, int64_t calls, int days);

// The sample configuration's search tables.
SearchData BenchSearchData();

// The file records of a sample allfiles.dat in file order, its header left out.
std::vector<std::string> SampleFileRecords(uint64_t files, int areas);

// Writes a sample allusers.dat of `users` records (each with 2 extra dwords).
void WriteSampleUsers(const std::string& path, uint64_t users);
// Writes a sample node log of `calls` calls over `days` days.
void WriteSampleLog(const std::string& path, int node, int64_t calls, int days);

}  // namespace vornix::bench
