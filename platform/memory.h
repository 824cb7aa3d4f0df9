// The host's available memory, for the low-memory guard of long scans.
// Tests fix the answer the way they fix the clock.
#pragma once

#include <cstdint>
#include <optional>

namespace vornix {

// Bytes the host can still give this program without swapping: MemAvailable
// of /proc/meminfo, else the free memory the kernel reports. When neither can
// be read the answer is "plenty" (the largest value), so nothing stops short.
uint64_t AvailableMemory();
// Fixes what AvailableMemory() returns; nullopt goes back to the host.
void SetFixedAvailableMemory(std::optional<uint64_t> bytes);

}  // namespace vornix
