#!/usr/bin/env bash
# Builds a Release build, installs it into the program folder and starts Varnolith there.
# The program folder (default: ~/Varnolith) holds the program and every data file; rebuilding
# or a clean build replaces only the program.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup-deps.sh"
program_folder="${VARNOLITH_PROGRAM_FOLDER:-$HOME/Varnolith}"
cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DVARNOLITH_PORTABLE=ON \
  -DVARNOLITH_BUILD_TESTS=OFF -DVARNOLITH_BUILD_BENCH=OFF > /dev/null
cmake --build "$top/build/release" -j"$(nproc)"
cmake --install "$top/build/release" --prefix "$program_folder" > /dev/null
echo "Program folder: $program_folder"
exec "$program_folder/varnolith"
