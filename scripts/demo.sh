#!/usr/bin/env bash
# Sets up and builds Vornix, makes the sample BBS in out/demo and runs the
# generator on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
demo=out/demo
rm -rf "$demo"
mkdir -p "$demo"
if [ -x build/vornixsample ]; then
  build/vornixsample "$demo"
  (cd "$demo" && ../../build/vornix VORNIXNT.CFG)
  echo "Bulletins written to $demo/bulletins"
else
  echo "The sample BBS maker is not built yet."
fi
