#!/usr/bin/env bash
# bench/run.sh [scale]: speed and memory of whole vornix runs on a large sample BBS.
#
# Builds a Release build of its own, makes a sample BBS with vornixsample
# (scale 1: 1,000,000 users, 1,000,000 files in 999 areas, 16 nodes with
# 100,000 calls each) and measures, with /usr/bin/time -v, on the same files:
#   read      cat of every input file to /dev/null (the floor of any run)
#   full      vornix with every function on and trimming on, in plain mode
#   users, activity, files   one module alone (the others' flags off)
# then the same at half and at a quarter of the scale; at the given scale also
# plain mode and terminal mode (an 80 x 25 pseudo terminal) under `script`.
# Every vornix run starts from a pristine copy of the BBS. Prints a table and
# the ratios against the targets; writes out/bench/results.json.
#
# Environment: VORNIX_BENCH_OUT (default out/bench; the BBS directory in it
# must have an absolute path of at most 45 characters), VORNIX_BENCH_BUILD
# (default $VORNIX_BENCH_OUT/build), VORNIX_BENCH_REPEAT (runs of each
# measurement, the fastest counts; default 3).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SCALE="${1:-1}"
OUT="${VORNIX_BENCH_OUT:-$ROOT/out/bench}"
BUILD="${VORNIX_BENCH_BUILD:-$OUT/build}"
REPEAT="${VORNIX_BENCH_REPEAT:-3}"
# The sample's calls run up to NOW; vornix runs five minutes later.
NOW="2026-12-22 08:00"
RUN_AT="2026-12-22 08:05:00"
FAKETIME_LIB="${VORNIX_FAKETIME_LIB:-/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1}"
NODES=16
AREAS=999

say() { echo "bench: $*" >&2; }
die() { say "$*"; exit 1; }

if ! awk -v s="$SCALE" 'BEGIN { exit !(s + 0 > 0 && s == s + 0) }'; then
  die "the scale must be a number above 0 (got '$SCALE')"
fi
[[ "$REPEAT" =~ ^[1-9][0-9]*$ ]] || die "VORNIX_BENCH_REPEAT must be a whole number of 1 or more"
[[ -x /usr/bin/time ]] || die "/usr/bin/time is needed (package time)"
[[ -f "$FAKETIME_LIB" ]] || die "libfaketime is needed (package faketime): $FAKETIME_LIB"
command -v script >/dev/null || die "script is needed (package util-linux)"
command -v python3 >/dev/null || die "python3 is needed"

mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
BBS="$OUT/bbs"
PRISTINE="$OUT/pristine"
(( ${#BBS} <= 45 )) || die "$BBS is longer than 45 characters; set VORNIX_BENCH_OUT to a shorter directory"
TSV="$OUT/measurements.tsv"
JSON="$OUT/results.json"
TIME_FILE="$OUT/time.txt"
REPORT="$ROOT/bench/report.py"

cleanup() { rm -rf "$BBS" "$PRISTINE"; }
trap cleanup EXIT

say "building a Release build in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNIX_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target vornix vornixsample >/dev/null
VORNIX="$BUILD/vornix"

count() { awk -v s="$1" -v n="$2" 'BEGIN { c = int(s * n + 0.5); print (c < 1 ? 1 : c) }'; }
# Calls land on distinct minutes: the days must hold the calls of the largest scale.
DAYS="$(awk -v c="$(count "$SCALE" 100000)" 'BEGIN { d = int((c + 1439) / 1440); print (d < 70 ? 70 : d) }')"

# Names the run reads; the read baseline cats exactly these.
input_files() { (cd "$BBS" && ls VORNIXNT.CFG makewild.dat allusers.dat allfiles.dat FileArea.dat Activity.*); }
input_bytes() { (cd "$BBS" && cat $(input_files) | wc -c); }

restore() {
  rm -rf "$BBS"
  cp -a "$PRISTINE" "$BBS"
  sync
}

# /usr/bin/time gives CPU time and peak memory; the wall time is taken here,
# to the microsecond (time's own is in hundredths).
timed() {  # command...
  local start="$EPOCHREALTIME"
  /usr/bin/time -v -o "$TIME_FILE" "$@" || die "failed with exit code $?: $*"
  WALL="$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f", b - a }')"
}

record() {  # scale run
  python3 "$REPORT" record "$TIME_FILE" "$WALL" "$1" "$2" "$INPUT_BYTES" >>"$TSV"
}

vornix_env() { env LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$RUN_AT" "$@"; }

run_vornix() {  # scale run flags
  restore
  python3 "$ROOT/bench/config_flags.py" "$BBS/VORNIXNT.CFG" "$3"
  cd "$BBS"
  timed env LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$RUN_AT" "$VORNIX" >"$OUT/vornix.out"
  cd "$OUT"
  grep -q "Thank you for Using Vornix" "$OUT/vornix.out" || die "$2 run at scale $1 did not finish"
  record "$1" "$2"
}

# Both under `script`, so that only the console differs: plain mode with the
# output going to a file, terminal mode on an 80 x 25 pseudo terminal.
run_in_pty() {  # scale run redirect
  restore
  python3 "$ROOT/bench/config_flags.py" "$BBS/VORNIXNT.CFG" full
  local command="stty cols 80 rows 25; exec env LD_PRELOAD='$FAKETIME_LIB' FAKETIME='@$RUN_AT' '$VORNIX' $3"
  cd "$BBS"
  TERM=xterm timed script -qec "$command" /dev/null >"$OUT/pty.out"
  cd "$OUT"
  record "$1" "$2"
}

: >"$TSV"
SCALES="$(awk -v s="$SCALE" 'BEGIN { printf "%g %g %g", s / 4, s / 2, s }')"
for s in $SCALES; do
  users="$(count "$s" 1000000)"
  files="$(count "$s" 1000000)"
  calls="$(count "$s" 100000)"
  say "scale $s: $users users, $files files in $AREAS areas, $NODES nodes x $calls calls over $DAYS days"
  cleanup
  "$BUILD/vornixsample" "$BBS" --users "$users" --files "$files" --areas "$AREAS" \
    --nodes "$NODES" --calls-per-node "$calls" --days "$DAYS" --now "$NOW" >/dev/null
  cp -a "$BBS" "$PRISTINE"
  sync
  INPUT_BYTES="$(input_bytes)"

  for ((i = 0; i < REPEAT; ++i)); do
    say "scale $s: read baseline"
    # It takes a fraction of a second: three tries, the fastest counts.
    for try in 1 2 3; do
      cd "$BBS"
      timed cat $(input_files) >/dev/null
      cd "$OUT"
      record "$s" read
    done
    for run in full users activity files; do
      say "scale $s: $run"
      run_vornix "$s" "$run" "$run"
    done
    if [[ "$s" == "$(awk -v s="$SCALE" 'BEGIN { printf "%g", s }')" ]]; then
      say "scale $s: plain mode and terminal mode under script"
      run_in_pty "$s" plain-pty ">'$OUT/plain.out'"
      run_in_pty "$s" terminal ""
      # The terminal run must really have drawn the screen (escape sequences).
      grep -q $'\e\\[' "$OUT/pty.out" || die "the terminal run did not use the terminal renderer"
    fi
  done
  cleanup
done
rm -f "$TIME_FILE" "$OUT/vornix.out" "$OUT/pty.out" "$OUT/plain.out"

python3 "$REPORT" report "$TSV" "$JSON" "$(awk -v s="$SCALE" 'BEGIN { printf "%g", s }')"
