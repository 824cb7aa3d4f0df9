#!/usr/bin/env bash
# Makes the seed corpus of the fuzz targets: a small sample BBS written by
# vornixsample (from BUILD_DIR, default build-fuzz, else build/), its files
# as seeds, and the bulletins vornix writes from it as seeds of the viewer.
# Seeds go to BUILD_DIR/corpus/<target>/; a target's directory that exists
# already is left as it is (it holds what earlier runs found).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
tool() {
  for dir in "$build" build; do
    if [ -x "$dir/$1" ]; then echo "$dir/$1"; return; fi
  done
  echo "make_corpus.sh: no $1 in $build or build/" >&2
  exit 1
}
sample=$(tool vornixsample)
vornix=$(tool vornix)
corpus=$build/corpus

# The same sample as the targets' own fixed files (fuzz/sample_bbs.h), so a
# seed fits the files around it. A short path: the configuration holds 67
# characters, the sample's directory at most 45.
bbs=$(mktemp -d /tmp/vornix-seed.XXXXXX)
trap 'rm -rf "$bbs"' EXIT
"$sample" "$bbs" --nodes 3 --users 30 --files 40 --areas 4 --days 3 \
  --calls-per-node 12 --seed 7 --now "2026-12-22 08:00" >/dev/null
"$sample" --config-only "$bbs/FRESH.CFG" --bbs-dir "$bbs/" >/dev/null

seed() {  # seed TARGET NAME FILE: copies FILE in unless TARGET has seeds already
  local dir=$corpus/$1
  if [ -n "${made[$1]:-}" ] || [ ! -d "$dir" ]; then
    made[$1]=1
    mkdir -p "$dir"
    cp "$3" "$dir/$2"
  fi
}
declare -A made

for target in config config_file editor; do
  seed $target sample.cfg "$bbs/VORNIXNT.CFG"
  seed $target fresh.cfg "$bbs/FRESH.CFG"
  head -c 3697 "$bbs/VORNIXNT.CFG" >"$bbs/head.cfg"
  seed $target head.cfg "$bbs/head.cfg"
done
for n in 1 2 3; do seed activity_log "activity.00$n" "$bbs/Activity.00$n"; done
seed users allusers.dat "$bbs/allusers.dat"
seed files allfiles.dat "$bbs/allfiles.dat"
seed filearea FileArea.dat "$bbs/FileArea.dat"

# makewild.dat as the sample wrote it, and with both data directories empty
# (length bytes at 95 and 163), which the makewild target finds its databases
# under.
seed makewild makewild.dat "$bbs/makewild.dat"
cp "$bbs/makewild.dat" "$bbs/relative.dat"
printf '\0' | dd of="$bbs/relative.dat" bs=1 seek=95 conv=notrunc status=none
printf '\0' | dd of="$bbs/relative.dat" bs=1 seek=163 conv=notrunc status=none
seed makewild relative.dat "$bbs/relative.dat"

# A version 4.0 file made from the sample's by moving its fields back to the
# old offsets: version 450, flags, Reserved2, names, selections, prefix and
# six paths, BbsDir, the first reserved path; then search data and records.
old=$bbs/old.cfg
head -c 2108 /dev/zero >"$old"
printf '\xc2\x01' | dd of="$old" bs=1 conv=notrunc status=none
move() { dd if="$bbs/VORNIXNT.CFG" of="$old" bs=1 skip="$1" seek="$2" count="$3" conv=notrunc status=none; }
move 2 2 8
move 19 10 4
move 25 44 260
move 285 304 255
move 540 559 999
move 1539 1558 414
move 2089 1972 68
move 2157 2040 68
tail -c +2498 "$bbs/VORNIXNT.CFG" >>"$old"
seed upgrade old.cfg "$old"
head -c 2108 "$old" >"$bbs/old-short.cfg"
seed upgrade old-short.cfg "$bbs/old-short.cfg"

# The bulletins of one run, for the viewer.
(cd "$bbs" && "$OLDPWD/$vornix" </dev/null >/dev/null 2>&1) || true
for bulletin in "$bbs"/bulletins/*; do
  [ -f "$bulletin" ] && seed view "$(basename "$bulletin")" "$bulletin"
done
for target in "${!made[@]}"; do
  echo "seeded $target: $(ls "$corpus/$target" | wc -l) files"
done
