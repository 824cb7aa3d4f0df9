// The sample maker's random numbers: xoshiro256** seeded through splitmix64,
// with integer-only helpers, so a seed gives the same BBS on every machine
// (the standard library's distributions differ between implementations).
#pragma once

#include <cstdint>

namespace vornix::sample {

inline uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// One value mixed from a seed and a key: stable per (seed, key), for things
// that must be the same wherever they are derived (a user's name, say).
inline uint64_t Mix(uint64_t seed, uint64_t key) {
  uint64_t state = seed ^ (key * 0xD1B54A32D192ED03ull);
  SplitMix64(state);
  return SplitMix64(state);
}

class Random {
 public:
  // stream separates independent sequences of one seed (one per file).
  Random(uint64_t seed, uint64_t stream) {
    uint64_t state = seed ^ (stream * 0xA0761D6478BD642Full);
    for (uint64_t& word : s_) word = SplitMix64(state);
  }

  uint64_t Next() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }
  // 0 .. n - 1 (n > 0).
  uint64_t Below(uint64_t n) {
    return uint64_t((static_cast<unsigned __int128>(Next()) * n) >> 64);
  }
  // lo .. hi inclusive.
  int64_t Range(int64_t lo, int64_t hi) { return lo + int64_t(Below(uint64_t(hi - lo + 1))); }
  // True with probability num / den.
  bool Chance(uint64_t num, uint64_t den) { return Below(den) < num; }
  // 0 .. max, most values small: a cube of a uniform number, for counts where
  // a few users or files are far busier than the rest.
  int64_t Skewed(int64_t max) {
    uint64_t r = Below(1001);
    return int64_t(r * r * r * uint64_t(max) / 1000000000ull);
  }

 private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4];
};

}  // namespace vornix::sample
