// The fixed BBS files that the fuzz targets read beside their fuzzed one: a
// small sample BBS made once per process, dated at one fixed time (the same
// time fuzz/make_corpus.sh gives the seed files).
#pragma once

#include <string>

#include "common/stamp.h"
#include "platform/env.h"
#include "platform/run_context.h"
#include "tools/sample/make_sample.h"

namespace vornix::fuzz {

inline constexpr DateTime kFuzzNow{2026, 12, 22, 8, 0, 0};

// The host's files with the clock fixed at kFuzzNow.
class FuzzEnv : public HostEnv {
 public:
  DateTime Now() override { return kFuzzNow; }
};

// The targets' runs: on a FuzzEnv, dated kFuzzNow.
inline const RunContext& FuzzRun() {
  static FuzzEnv env;
  static const RunContext run{env, kFuzzNow};
  return run;
}

// Writes the sample into dir (ending in "/").
inline void MakeSmallSample(const std::string& dir, int nodes = 3, int areas = 4) {
  sample::SampleOptions options;
  options.nodes = nodes;
  options.users = 30;
  options.files = 40;
  options.areas = areas;
  options.days = 3;
  options.callsPerNode = 12;
  options.seed = 7;
  sample::MakeSampleBbs(FuzzRun().Host, options, dir, kFuzzNow);
}

}  // namespace vornix::fuzz
