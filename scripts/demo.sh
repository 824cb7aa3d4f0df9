#!/usr/bin/env bash
# Sets up and builds the programs of Vornix, makes the sample BBS in
# out/demo (every function switched on, the bar chart too), runs the
# generator on it with --json, shows the who-called, the all-nodes statistics
# and the bar-chart bulletins on this terminal, writes every bulletin as an
# HTML page and the day's web site. Ends with where everything is and the
# commands to go on by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Only the programs. A new build directory leaves the tests out, so that
# their libraries are not needed; one set up for the tests keeps them.
options=()
if [ ! -f build/CMakeCache.txt ]; then options+=(-DVORNIX_TESTS=OFF); fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${options[@]+"${options[@]}"} >/dev/null
cmake --build build --target vornix vornixcfg vornixupd vornixsample vornixview
demo=out/demo
# The configuration holds paths of at most 67 characters, the longest of the
# sample's being $PWD/out/demo/bulletins/TOPCALLS.BBS: a checkout deep in the
# file system gets its sample BBS in a short temporary directory instead.
if [ $((${#PWD} + 32)) -gt 67 ]; then demo=/tmp/vornix-demo; fi
rm -rf "$demo"
mkdir -p "$demo"
# One day of calls, as on a BBS whose bulletins are made every night. The
# sample's configuration has every function on, Run Bar Chart included.
build/vornixsample "$demo" --days 1
root=$PWD
# The day's figures as JSON beside the bulletins, written at the end of the run.
(cd "$demo" && "$root/build/vornix" --json today.json VORNIXNT.CFG)

bulletins=$demo/bulletins
# The first bulletin whose name matches (in any letter case), or nothing.
pick() { find "$bulletins" -maxdepth 1 -type f -iname "$1" 2>/dev/null | sort | head -n 1; }
who=$(pick WHOYEST.BBS)
stats=$(pick 'VRNIX000.BBS')
[ -n "$stats" ] || stats=$(pick 'VRNIX*.BBS')
chart=$(pick BARCHART.BBS)
shown=()
for f in "$who" "$stats" "$chart"; do
  if [ -n "$f" ]; then shown+=("$f"); fi
done
if [ ${#shown[@]} -eq 0 ]; then
  echo "vornix wrote no bulletins into $bulletins" >&2
  exit 1
fi

# On a terminal each @PAUSE@ waits for a key; anywhere else it goes on.
view_options=()
if ! [ -t 0 ] || ! [ -t 1 ]; then view_options+=(--no-pause); fi
build/vornixview ${view_options[@]+"${view_options[@]}"} "${shown[@]}"

html=$demo/html
mkdir -p "$html"
all=()
while IFS= read -r f; do
  build/vornixview --html "$html/$(basename "$f").html" "$f"
  all+=("$f")
done < <(find "$bulletins" -maxdepth 1 -type f | sort)
build/vornixview --html "$html/index.html" "${all[@]}"
# The day's web site: one page per bulletin the configuration names, and an
# index with the bar chart, as a cron line would make it after the run.
(cd "$demo" && "$root/build/vornixview" --site site)
echo
echo "Bulletins written to $bulletins (the bar chart: ${chart:-none})"
echo "HTML pages of them in $html/ (all in one: $html/index.html)"
echo "The day's web site in $demo/site/ (open $demo/site/index.html in a browser)"
echo "The run's figures as JSON in $demo/today.json (see docs/json.md)"
echo
echo "To go on by hand, paste these lines (the first puts the programs on your PATH):"
abs() { case $1 in /*) printf '%q' "$1" ;; *) printf '%q' "$root/$1" ;; esac; }
echo "  export PATH=$(abs build):\"\$PATH\""
line="  vornixview"
for f in "${shown[@]}"; do line+=" $(abs "$f")"; done
echo "$line"
echo "  cd $(abs "$demo") && vornix --json today.json && vornixview --site site"
echo "(vornix counts each call once: run again on the same logs it finds no new calls.)"
