#!/usr/bin/env bash
# Sets up, builds (warnings as errors) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
# The tests are switched on again in a build directory that the demo made.
bash scripts/build.sh -DVORNIX_TESTS=ON -DVORNIX_WERROR=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"
