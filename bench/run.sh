#!/usr/bin/env bash
# bench/run.sh [scale]: speed and memory of whole vornix runs on a large sample BBS.
#
# Builds a Release build of its own, makes a sample BBS with vornixsample
# (scale 1: 1,000,000 users, 1,000,000 files in 999 areas, 16 nodes with
# 100,000 calls each) and measures, with /usr/bin/time -v, on the same files:
#   read      cat of every input file to /dev/null
#   floor     vornix_floor: reads every input once and writes as many bytes
#             as the full run writes (the floor of any run)
#   full      vornix with every function on and trimming on, in plain mode,
#             on all cores; full-1 and full-2 the same on 1 and 2 cores
#             (VORNIX_THREADS)
#   users, activity, files   one module alone (the others' flags off)
# then the same at half and at a quarter of the scale; at the given scale also
# plain mode and terminal mode (an 80 x 25 pseudo terminal) under `script`.
# At each scale, before the timed runs, a full run on 1 core and one on all
# cores are compared file by file (every file of the BBS afterwards); any
# difference fails the script. The 1-core run also tells how many bytes a
# full run writes, for the floor.
# Every vornix run starts from a pristine copy of the BBS, and `sync` comes
# before each timed run so that dirty pages of the one before do not slow it.
# Prints a table and the ratios against the targets; writes
# out/bench/results.json.
#
# Environment: VORNIX_BENCH_OUT (default out/bench; the BBS directory in it
# must have an absolute path of at most 45 characters), VORNIX_BENCH_BUILD
# (default $VORNIX_BENCH_OUT/build), VORNIX_BENCH_REPEAT (runs of each
# measurement, the fastest counts; default 3), VORNIX_BENCH_BASELINE (the
# results.json of an earlier commit, for the targets set against it).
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

# libfaketime keeps a shared-memory file per process, named by its PID, and a
# process killed under it leaves the file behind (the test suite kills runs on
# purpose); a later process with the same PID then fails to start. Files of
# processes no longer running go.
for f in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
  [[ -e "$f" ]] || continue
  pid="${f##*_}"
  [[ "$pid" =~ ^[0-9]+$ ]] && ! kill -0 "$pid" 2>/dev/null && rm -f "$f"
done

mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
BBS="$OUT/bbs"
PRISTINE="$OUT/pristine"
ONE_CORE="$OUT/one-core"
(( ${#BBS} <= 45 )) || die "$BBS is longer than 45 characters; set VORNIX_BENCH_OUT to a shorter directory"
TSV="$OUT/measurements.tsv"
WRITTEN_TSV="$OUT/written.tsv"
JSON="$OUT/results.json"
TIME_FILE="$OUT/time.txt"
REPORT="$ROOT/bench/report.py"

cleanup() { rm -rf "$BBS" "$PRISTINE" "$ONE_CORE"; }
trap cleanup EXIT

say "building a Release build in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNIX_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target vornix vornixsample vornix_floor >/dev/null
VORNIX="$BUILD/vornix"
FLOOR="$BUILD/vornix_floor"
CORES="$(nproc)"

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

# Sets VORNIX_COMMAND to the command of a vornix run on that many cores.
vornix_command() {  # threads
  VORNIX_COMMAND=(env VORNIX_THREADS="$1" LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$RUN_AT" "$VORNIX")
}

run_vornix() {  # scale run flags threads
  restore
  python3 "$ROOT/bench/config_flags.py" "$BBS/VORNIXNT.CFG" "$3"
  cd "$BBS"
  vornix_command "$4"
  timed "${VORNIX_COMMAND[@]}" >"$OUT/vornix.out"
  cd "$OUT"
  finished "the $2 run at scale $1"
  record "$1" "$2"
}

# Runs a command with its output going to a file and prints the bytes it
# passed to write() (wchar of /proc/PID/io: a waited-for child's counts are
# added to its parent's).
written_by() {  # output command...
  python3 -c '
import subprocess, sys
def wchar():
    with open("/proc/self/io") as f:
        return next(int(l.split()[1]) for l in f if l.startswith("wchar:"))
with open(sys.argv[1], "wb") as out:
    before = wchar()
    status = subprocess.run(sys.argv[2:], stdout=out).returncode
    print(wchar() - before)
sys.exit(status)' "$@"
}

finished() {  # what
  grep -q "Thank you for Using Vornix" "$OUT/vornix.out" || die "$1 did not finish"
}

# A full run on 1 core and one on all cores, untimed; every file of the two
# BBS directories afterwards must be the same. Sets WRITTEN to the bytes the
# 1-core run wrote.
compare_cores() {  # scale
  restore
  python3 "$ROOT/bench/config_flags.py" "$BBS/VORNIXNT.CFG" full
  cd "$BBS"
  vornix_command 1
  WRITTEN="$(written_by "$OUT/vornix.out" "${VORNIX_COMMAND[@]}")" ||
    die "the 1-core full run at scale $1 failed"
  cd "$OUT"
  finished "the 1-core full run at scale $1"
  rm -rf "$ONE_CORE"
  mv "$BBS" "$ONE_CORE"
  restore
  python3 "$ROOT/bench/config_flags.py" "$BBS/VORNIXNT.CFG" full
  cd "$BBS"
  vornix_command "$CORES"
  written_by "$OUT/vornix.out" "${VORNIX_COMMAND[@]}" >/dev/null ||
    die "the $CORES-core full run at scale $1 failed"
  cd "$OUT"
  finished "the $CORES-core full run at scale $1"
  local files
  files="$(cd "$BBS" && find . -type f | wc -l)"
  if ! diff -r -q "$ONE_CORE" "$BBS" >"$OUT/differences.txt"; then
    cat "$OUT/differences.txt" >&2
    die "scale $1: the 1-core and the $CORES-core runs left different files (above)"
  fi
  rm -rf "$ONE_CORE" "$OUT/differences.txt"
  printf '%s\t%s\t%s\t%s\n' "$1" "$WRITTEN" "$files" "$CORES" >>"$WRITTEN_TSV"
  say "scale $1: 1 and $CORES cores: $files files the same; a full run writes $WRITTEN bytes"
}

# Both under `script`, so that only the console differs: plain mode with the
# output going to a file, terminal mode on an 80 x 25 pseudo terminal.
run_in_pty() {  # scale run redirect
  restore
  python3 "$ROOT/bench/config_flags.py" "$BBS/VORNIXNT.CFG" full
  local command="stty cols 80 rows 25; exec env VORNIX_THREADS=$CORES LD_PRELOAD='$FAKETIME_LIB' FAKETIME='@$RUN_AT' '$VORNIX' $3"
  cd "$BBS"
  TERM=xterm timed script -qec "$command" /dev/null >"$OUT/pty.out"
  cd "$OUT"
  record "$1" "$2"
}

: >"$TSV"
: >"$WRITTEN_TSV"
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
  compare_cores "$s"

  for ((i = 0; i < REPEAT; ++i)); do
    say "scale $s: read baseline"
    # It takes a fraction of a second: three tries, the fastest counts.
    for try in 1 2 3; do
      cd "$BBS"
      sync
      timed cat $(input_files) >/dev/null
      cd "$OUT"
      record "$s" read
    done
    say "scale $s: read-and-write floor"
    cd "$BBS"
    sync
    timed "$FLOOR" "$WRITTEN" "$OUT/floor.out" $(input_files) >/dev/null
    cd "$OUT"
    rm -f "$OUT/floor.out"
    record "$s" floor
    for threads in "$CORES" 1 2; do
      run=full
      [[ "$threads" == "$CORES" ]] || run="full-$threads"
      say "scale $s: full run on $threads core(s)"
      run_vornix "$s" "$run" full "$threads"
    done
    for run in users activity files; do
      say "scale $s: $run"
      run_vornix "$s" "$run" "$run" "$CORES"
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

python3 "$REPORT" report "$TSV" "$WRITTEN_TSV" "$JSON" "$(awk -v s="$SCALE" 'BEGIN { printf "%g", s }')" \
  "${VORNIX_BENCH_BASELINE:-}"
