#!/usr/bin/env bash
# Installs what Vornix needs, when it is missing, with apt-get (as root, else
# through sudo):
#   scripts/setup.sh            building the programs and running the demo
#   scripts/setup.sh --package  that, and making the Debian package
#   scripts/setup.sh --tests    all of that, and the test suite, the package
#                               check, the benchmarks and the fuzzers
# With --list as well it only prints the packages of that set.
set -euo pipefail

build=(cmake ninja-build g++ libncurses-dev nlohmann-json3-dev)
package=(dpkg-dev file)
tests=(libgtest-dev libgmock-dev libbenchmark-dev faketime util-linux tmux chromium clang clang-format
       python3-jsonschema python3-feedparser groff-base man-db lintian systemd)

packages=("${build[@]}")
list=false
for arg in "$@"; do
  case $arg in
    --package) packages=("${build[@]}" "${package[@]}") ;;
    --tests) packages=("${build[@]}" "${package[@]}" "${tests[@]}") ;;
    --list) list=true ;;
    *) echo "usage: scripts/setup.sh [--package | --tests] [--list]" >&2; exit 1 ;;
  esac
done
if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null; then
    sudo=(sudo)
  else
    echo "Installing needs root: run this as root, or install sudo." >&2
    exit 1
  fi
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
