#!/usr/bin/env bash
# Builds the Debian package from a Release build of its own, build-release/
# (or the directory given), and prints the package's path as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --package
build=${1:-build-release}
# Debian's hardening flags, as dpkg-buildpackage would pass them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Only the programs: no tests and no benchmarks, so that nothing beyond the
# build set is needed.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVORNIX_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
log=$(cmake --build "$build" 2>&1) || { echo "$log" >&2; exit 1; }
rm -f "$build"/vornix_*.deb
log=$(cd "$build" && cpack 2>&1) || { echo "$log" >&2; exit 1; }
ls "$build"/vornix_*.deb
