#!/usr/bin/env bash
# Makes the pictures of the teacher's guide (docs/bilder/*.png) from the real windows over the
# fixture program folder tests/data/print-overall, under a virtual X display (Xvfb), so that
# the pictures follow the program.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup-deps.sh"
build="$top/build/test"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j"$(nproc)" --target varnolith_screenshots
mkdir -p "$top/docs/bilder"
env -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1280x900x24" \
  "$build/tests/varnolith_screenshots" "$top/docs/bilder"
