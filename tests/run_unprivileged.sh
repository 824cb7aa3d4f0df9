#!/usr/bin/env bash
# tests/run_unprivileged.sh PROGRAM [ARGUMENTS...]: runs a test program as an
# unprivileged user when the suite runs as root (as CI does), so that the
# tests which need file permissions to stop them run everywhere: as root they
# skip (permissions do not stop root), here they run as nobody:nogroup, with
# TMPDIR on a directory that user owns. ctest runs the tests of every suite
# whose name ends in "Unprivileged" this way (tests/CMakeLists.txt).
# Not as root it exits 77, which ctest shows as skipped: those tests ran as
# they are with the others.
set -euo pipefail
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  echo "not running as root: these tests ran with the others"
  exit 77
fi
user=nobody
group=$(id -gn "$user")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
chown "$user:$group" "$dir"
as_user=(setpriv --reuid="$user" --regid="$group" --clear-groups env TMPDIR="$dir" HOME="$dir")
if ! "${as_user[@]}" test -x "$program"; then
  echo "$user cannot run $program: make its directory and every one above it" \
    "searchable by others (chmod o+x)" >&2
  exit 1
fi
exec "${as_user[@]}" "$program" "$@"
