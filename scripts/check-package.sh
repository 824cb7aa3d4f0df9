#!/usr/bin/env bash
# Builds the Debian package from build/ and checks it: its metadata and
# contents, the manual pages, and the programs run from an unpacked root.
set -euo pipefail
cd "$(dirname "$0")/.."
for page in docs/man/*.1; do
  warnings=$(groff -ww -man -z "$page" 2>&1)
  if [ -n "$warnings" ]; then echo "$page: $warnings" >&2; exit 1; fi
done
build=${1:-build}
rm -f "$build"/vornix_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/vornix_*.deb)
dpkg -I "$deb" | grep -q 'Depends:.*libncursesw6' || { echo "$deb: no ncursesw dependency" >&2; exit 1; }
contents=$(dpkg-deb --contents "$deb")
for f in usr/bin/vornix usr/bin/vornixcfg usr/bin/vornixupd usr/bin/vornixview usr/bin/vornixsample \
         usr/share/man/man1/vornix.1 usr/share/doc/vornix/README.md; do
  grep -q "\./$f" <<<"$contents" || { echo "$deb lacks $f" >&2; exit 1; }
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/vornixsample" "$root/bbs" >/dev/null
(cd "$root/bbs" && "$root/usr/bin/vornix" >/dev/null)
test -s "$root/bbs/bulletins/WHOYEST.BBS"
echo "Package $deb checked."
