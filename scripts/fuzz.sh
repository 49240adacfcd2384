#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 60 s) from its seed
# corpus in fuzz/corpus/<name>. New inputs go to build/fuzz/corpus/<name>; crashers to
# build/fuzz/artifacts/. Usage: scripts/fuzz.sh [seconds] [target ...]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup-deps.sh"
seconds="${1:-60}"
shift || true
build="$top/build/fuzz"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVARNOLITH_FUZZ=ON -DVARNOLITH_BUILD_TESTS=OFF -DVARNOLITH_BUILD_BENCH=OFF > /dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$top"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp | sed 's/^fuzz_//')"); done
fi
cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")
mkdir -p "$build/artifacts"
status=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  echo "== fuzz_$t for ${seconds}s"
  ASAN_OPTIONS="quarantine_size_mb=32:${ASAN_OPTIONS:-}" "$build/fuzz/fuzz_$t" "$build/corpus/$t" "$top/fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout=1 -rss_limit_mb=256 -malloc_limit_mb=256 -max_len=65536 \
    -artifact_prefix="$build/artifacts/${t}-" -print_final_stats=1 2>&1 \
    | grep -E "^(==|stat::number_of_executed_units|stat::peak_rss|Done|#[0-9]+ *DONE)|ERROR|SUMMARY|Test unit written" \
    || true
  if ls "$build/artifacts/${t}-"* >/dev/null 2>&1; then status=1; fi
done
exit $status
