#!/usr/bin/env bash
# Sets up and builds Vornix, makes the sample BBS in out/demo, runs the
# generator on it, shows the who-called and the all-nodes statistics
# bulletins on this terminal and writes every bulletin as an HTML page.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
demo=out/demo
# The configuration holds paths of at most 67 characters, the longest of the
# sample's being $PWD/out/demo/bulletins/TOPCALLS.BBS: a checkout deep in the
# file system gets its sample BBS in a short temporary directory instead.
if [ $((${#PWD} + 32)) -gt 67 ]; then demo=/tmp/vornix-demo; fi
rm -rf "$demo"
mkdir -p "$demo"
# One day of calls, as on a BBS whose bulletins are made every night.
build/vornixsample "$demo" --days 1
root=$PWD
(cd "$demo" && "$root/build/vornix" VORNIXNT.CFG)

bulletins=$demo/bulletins
# The first bulletin whose name matches (in any letter case), or nothing.
pick() { find "$bulletins" -maxdepth 1 -type f -iname "$1" 2>/dev/null | sort | head -n 1; }
who=$(pick WHOYEST.BBS)
stats=$(pick 'VRNIX000.BBS')
[ -n "$stats" ] || stats=$(pick 'VRNIX*.BBS')
shown=()
for f in "$who" "$stats"; do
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
echo
echo "Bulletins written to $bulletins"
echo "HTML pages of them in $html/ (all in one: $html/index.html)"
