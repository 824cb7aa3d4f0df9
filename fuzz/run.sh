#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz, sanitizers on) and runs each
# for SECONDS (default 60), starting from the seed corpus in
# build-fuzz/corpus/<target>/ (made from a sample BBS by make_corpus.sh when
# missing; what a run finds stays there for the next). A crash, leak, hang or
# failed check leaves its input in build-fuzz/crashes/ and the log in
# build-fuzz/<target>.log. Further arguments name the targets to run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVORNIX_FUZZ=ON -DVORNIX_TESTS=OFF \
  -DVORNIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target fuzz vornixsample vornix
bash fuzz/make_corpus.sh build-fuzz >/dev/null
mkdir -p build-fuzz/crashes

# The targets' scratch files go here and are cleared even after a crash.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vornix-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export VORNIX_FUZZ_SCRATCH=$scratch

if [ $# -gt 0 ]; then names=("$@"); else
  names=()
  for exe in build-fuzz/fuzz_*; do names+=("${exe#build-fuzz/fuzz_}"); done
fi
status=0
for name in "${names[@]}"; do
  # Absolute paths: some targets work in their scratch directory.
  corpus=$PWD/build-fuzz/corpus/$name
  mkdir -p "$corpus"
  # Inputs may grow past the seeds: a configuration up to node 255's record,
  # logs with many calls.
  case $name in
    config_file | editor) max_len=60000 ;;
    activity_log | files | users) max_len=32768 ;;
    *) max_len=8192 ;;
  esac
  echo "== $name (${seconds}s)"
  if ! ASAN_OPTIONS=detect_leaks=1 "build-fuzz/fuzz_$name" -max_total_time="$seconds" \
       -max_len=$max_len -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$PWD/build-fuzz/crashes/$name-" \
       -print_final_stats=1 "$corpus" >"build-fuzz/$name.log" 2>&1; then
    echo "   FAILED: see build-fuzz/$name.log and build-fuzz/crashes/"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "build-fuzz/$name.log" | tr '\n' ' '
    echo
  fi
done
exit $status
