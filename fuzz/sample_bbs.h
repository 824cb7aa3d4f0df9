// The fixed BBS files that the fuzz targets read beside their fuzzed one: a
// small sample BBS made once per process, dated at one fixed time (the same
// time fuzz/make_corpus.sh gives the seed files), and the run context the
// targets hand the modules: the tests' Env, its clock fixed at that time.
#pragma once

#include <string>

#include "common/stamp.h"
#include "platform/run_context.h"
#include "tests/support/sample_bbs.h"
#include "tests/support/test_env.h"

namespace vornix::fuzz {

inline constexpr DateTime kFuzzNow{2026, 12, 22, 8, 0, 0};

// On a TestEnv dated kFuzzNow.
inline const RunContext& FuzzRun() {
  static testing::TestRun run(kFuzzNow);
  return run.context;
}

// Writes the sample into dir (ending in "/").
inline void MakeSmallSample(const std::string& dir, int nodes = 3, int areas = 4) {
  testing::SampleSize size;
  size.nodes = nodes;
  size.users = 30;
  size.files = 40;
  size.areas = areas;
  size.days = 3;
  size.callsPerNode = 12;
  size.seed = 7;
  testing::WriteSampleBbs(dir, size, kFuzzNow);
}

}  // namespace vornix::fuzz
