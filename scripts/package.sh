#!/usr/bin/env bash
# Builds a Release build and the Debian package build/package/varnolith_<version>_<arch>.deb
# (the two executables, the desktop entry, the icons, the AppStream metainfo, the README, the
# guide and the copyright). Install it with: sudo apt-get install ./build/package/varnolith_*.deb
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup-deps.sh"
build="$top/build/package"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARNOLITH_PORTABLE=OFF \
  -DVARNOLITH_BUILD_TESTS=OFF -DVARNOLITH_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/varnolith_*.deb
(cd "$build" && cpack -G DEB > /dev/null)
ls "$build"/varnolith_*.deb
