// Version 4.0 configuration files for the upgrade's tests, and what the
// upgrade must make of them, written out offset by offset from the two
// layout tables rather than taken from the code.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/bytes.h"

namespace vornix::testing {

inline std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(rng());
  return s;
}

// The new 2497-byte main record for an old 2108-byte one.
inline std::string ExpectedNewRecord(const std::string& oldRecord) {
  const auto* old = reinterpret_cast<const uint8_t*>(oldRecord.data());
  std::string r(2497, '\0');
  auto* p = reinterpret_cast<uint8_t*>(r.data());
  PutU16(p, 1034);
  std::copy(old + 2, old + 10, p + 2);    // eight run flags
  std::copy(old + 10, old + 14, p + 19);  // Reserved2
  PutU16(p + 23, 1);                      // Reserved3
  std::copy(old + 304, old + 559, p + 285);
  std::copy(old + 559, old + 1558, p + 540);
  auto text = [&](size_t to, size_t from, size_t capacity) {
    const size_t n = std::min<size_t>(old[from], capacity);
    p[to] = uint8_t(n);
    std::memcpy(p + to + 1, old + from + 1, n);
  };
  for (size_t i = 0; i < 10; ++i) text(25 + 26 * i, 44 + 26 * i, 25);
  text(1539, 1558, 5);
  const size_t paths[][2] = {{1545, 1564}, {1613, 1632}, {1681, 1700}, {1749, 1768},
                             {1817, 1836}, {1885, 1904}, {2089, 1972}, {2157, 2040}};
  for (const auto& path : paths) text(path[0], path[1], 67);
  return r;
}

// An old-layout file: a 2108-byte record of the given version, the 1200-byte
// search-data block and nodeCount node records of 220 bytes whose SinceStamp
// is 1000 * node (node 2's is -1).
struct OldFile {
  std::string record;
  std::string searchData;
  std::vector<std::string> nodes;

  OldFile(uint16_t version, int nodeCount, unsigned seed = 7) {
    record = RandomBytes(2108, seed);
    PutU16(reinterpret_cast<uint8_t*>(record.data()), version);
    searchData = RandomBytes(1200, seed + 1);
    for (int n = 1; n <= nodeCount; ++n) {
      std::string node = RandomBytes(220, seed + 1 + unsigned(n));
      PutI32(reinterpret_cast<uint8_t*>(node.data()), n == 2 ? -1 : 1000 * n);
      nodes.push_back(node);
    }
  }
  std::string Bytes() const {
    std::string all = record + searchData;
    for (const std::string& n : nodes) all += n;
    return all;
  }
  // What the upgrade must write for this file.
  std::string Converted() const {
    std::string all = ExpectedNewRecord(record) + searchData;
    for (const std::string& n : nodes) all += n;
    return all;
  }
  std::string DateLines() const {
    std::string lines;
    for (const std::string& n : nodes) {
      lines +=
          "Date Num is: " + std::to_string(GetI32(reinterpret_cast<const uint8_t*>(n.data()))) +
          "\n";
    }
    return lines;
  }
};

}  // namespace vornix::testing
