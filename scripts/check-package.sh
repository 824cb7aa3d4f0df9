#!/usr/bin/env bash
# Builds the Debian package from a Release build of its own (build-release/,
# or the directory given) and checks it: the manual pages, the package's
# metadata and contents, lintian, the programs and the systemd units from an
# unpacked copy; then, as root or through sudo, installs it with the README's
# command, checks the installed programs, manual page and units, and removes
# it again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
fail() {
  echo "check-package: $*" >&2
  exit 1
}

for page in docs/man/*.1; do
  warnings=$(groff -ww -man -z "$page" 2>&1)
  if [ -n "$warnings" ]; then fail "$page: $warnings"; fi
done

deb=$(bash scripts/package.sh "${1:-build-release}" | tail -n 1)
build=$(dirname "$deb")
echo "Checking $deb ($(dpkg-deb -f "$deb" Installed-Size) kB installed)"

# Metadata, and the changelog's newest entry against it.
work=$(mktemp -d)
installed=false
sudo=()
cleanup() {
  if $installed; then "${sudo[@]}" apt-get purge -y -qq vornix >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
root=$work/root
dpkg-deb -x "$deb" "$root"
[[ $(dpkg-deb -f "$deb" Depends) == *libncursesw6* ]] || fail "$deb: no ncursesw dependency"
version=$(dpkg-deb -f "$deb" Version)
maintainer=$(dpkg-deb -f "$deb" Maintainer)
zcat "$root/usr/share/doc/vornix/changelog.Debian.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's newest entry is not version $version"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)" = "$maintainer" ] ||
  fail "the changelog is not signed by the Maintainer, $maintainer"

# Contents: the programs, compressed manual pages, the sysop's documents only.
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for f in usr/bin/vornix usr/bin/vornixcfg usr/bin/vornixupd usr/bin/vornixview usr/bin/vornixsample \
  usr/share/man/man1/vornix.1.gz usr/share/man/man1/vornixcfg.1.gz usr/share/doc/vornix/README.md \
  usr/share/doc/vornix/vornix.md usr/share/doc/vornix/reliability.md usr/share/doc/vornix/copyright \
  usr/share/doc/vornix/changelog.Debian.gz \
  usr/lib/systemd/system/vornix@.service usr/lib/systemd/system/vornix@.timer usr/lib/vornix/vornix-daily \
  etc/default/vornix; do
  grep -qx "\./$f" <<<"$contents" || fail "$deb lacks $f"
done
for pattern in 'usr/share/man/.*\.1' 'usr/share/doc/vornix/benchmarks\.md' 'usr/share/doc/vornix/testing\.md' \
  'usr/share/doc/vornix/ARCHITECTURE\.md'; do
  if grep -x "\./$pattern" <<<"$contents"; then fail "$deb holds a file it should not"; fi
done
if grep -nE 'scripts/|build-?release|cmake|ctest' "$root/usr/share/doc/vornix/README.md"; then
  fail "the package's README talks about building"
fi

status=0
report=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
report=$(grep -v 'running with root privileges' <<<"$report" || true)
[ "$status" -eq 0 ] || fail "lintian: $report"
echo "lintian: no error or warning${report:+; it says:}"
[ -z "$report" ] || echo "$report"

# The programs and the service's command line from the unpacked copy, on a
# sample BBS.
"$root/usr/bin/vornixsample" "$work/bbs" >/dev/null
(cd "$work/bbs" && "$root/usr/bin/vornix" >/dev/null)
test -s "$work/bbs/bulletins/WHOYEST.BBS"
units=$root/usr/lib/systemd/system
if command -v systemd-analyze >/dev/null; then
  out=$(systemd-analyze verify --man=no "$units/vornix@.service" "$units/vornix@.timer" 2>&1)
  [ -z "$out" ] || fail "systemd-analyze verify: $out"
else
  echo "No systemd-analyze here: the units are not verified."
fi
# ExecStart as systemd runs it, with the shipped settings file: the run, the
# JSON and the site.
script=$(sed -n 's|^ExecStart=/bin/sh ||p' "$units/vornix@.service")
[ -x "$root$script" ] || fail "the service's script $script is not in the package"
service() { (set -a && . "$root/etc/default/vornix" && "$@" && PATH="$root/usr/bin:$PATH" /bin/sh "$root$script") </dev/null; }
rm "$work/bbs/bulletins/WHOYEST.BBS"
service export VORNIX_BBS_DIR="$work/bbs" VORNIX_JSON="$work/today.json" VORNIX_SITE="$work/site" >/dev/null
test -s "$work/bbs/bulletins/WHOYEST.BBS" || fail "the service's command wrote no bulletin"
test -s "$work/today.json" || fail "the service's command wrote no JSON"
test -s "$work/site/index.html" || fail "the service's command made no site"
if out=$(service true 2>&1); then fail "the service ran without VORNIX_BBS_DIR"; fi
[[ $out == *"VORNIX_BBS_DIR: not set (see /etc/default/vornix)"* ]] || fail "the service without VORNIX_BBS_DIR said: $out"

# Installed with the README's own command, as root or through sudo.
if [ "$(id -u)" -eq 0 ]; then
  :
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "Not root and no sudo: the package is not installed, so the installed checks are skipped."
  echo "Package $deb checked."
  exit 0
fi
if dpkg-query -W -f='${Status}' vornix 2>/dev/null | grep -q 'install ok installed'; then
  echo "vornix is installed on this machine already: the installed checks are skipped (apt-get purge vornix to run them)."
  echo "Package $deb checked."
  exit 0
fi
line=$(sed -n "s/^    \(${sudo[*]:+sudo }apt-get install .*\)/\1/p" README.md | head -n 1 | sed 's/[[:space:]]*#.*$//')
[ -n "$line" ] || fail "README.md has no install command for ${sudo[*]:-root}"
# The other user's line is the same command through sudo.
user_line=$(sed -n 's/^    sudo \(apt-get install .*\)/\1/p' README.md | head -n 1 | sed 's/[[:space:]]*#.*$//')
[ "$user_line" = "${line#sudo }" ] || fail "README.md's install commands differ: '$line', 'sudo $user_line'"
if [ "$build" != build-release ]; then line=${line//.\/build-release\//$(realpath "$build")/}; fi
installed=true
echo "Installing: $line"
(eval "$line") </dev/null >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "$line failed"; }
[ "$(command -v vornix)" = /usr/bin/vornix ] || fail "vornix is not /usr/bin/vornix after: $line"
ls /etc/systemd/system/timers.target.wants/vornix@* 2>/dev/null && fail "the timer was enabled by installing"
dpkg-query -W -f='${Conffiles}' vornix | grep -q ' /etc/default/vornix ' || fail "/etc/default/vornix is no conffile"

# Every installed program tells the package's version.
upstream=${version%%-*}
for program in vornix vornixcfg vornixupd vornixsample vornixview; do
  out=$(cd "$work" && "$program" --version 2>&1 </dev/null) || fail "$program --version failed: $out"
  [ "$out" = "$program (Vornix) $upstream" ] || fail "$program --version says: $out"
done
echo "vornix --version: $(vornix --version)"
# The installed vornix checks and runs a sample BBS.
vornixsample "$work/installed" >/dev/null
(cd "$work/installed" && vornix --check --quiet) || fail "vornix --check finds problems in a sample BBS"
(cd "$work/installed" && vornix >/dev/null) || fail "the installed vornix failed on a sample BBS"
test -s "$work/installed/bulletins/WHOYEST.BBS" || fail "the installed vornix wrote no WHOYEST.BBS"
[ "$(man -w vornix)" = /usr/share/man/man1/vornix.1.gz ] || fail "man vornix finds $(man -w vornix)"
MANWIDTH=80 man vornix 2>&1 | grep -q 'write the daily bulletins of a multi-node BBS' || fail "man vornix shows nothing"
if command -v systemd-analyze >/dev/null; then
  out=$(systemd-analyze verify /usr/lib/systemd/system/vornix@.service /usr/lib/systemd/system/vornix@.timer 2>&1)
  [ -z "$out" ] || fail "systemd-analyze verify (installed): $out"
fi

"${sudo[@]}" apt-get purge -y -qq vornix >/dev/null
installed=false
for f in /usr/bin/vornix /usr/share/man/man1/vornix.1.gz /etc/default/vornix /usr/lib/systemd/system/vornix@.timer \
  /usr/lib/vornix/vornix-daily; do
  [ ! -e "$f" ] || fail "$f is left after apt-get purge vornix"
done
echo "Package $deb checked: installed, run, man page and units verified, removed."
