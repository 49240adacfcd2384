#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 60 s) from its seed
# corpus in fuzz/corpus/<name>, with the dictionary fuzz/dict/<name>.dict where there is one.
# FUZZ_JOBS targets run side by side (default: one per core), each on one core, at a low
# priority (FUZZ_NICE, default 12). New inputs go to build/fuzz/corpus/<name>, crashers to
# build/fuzz/artifacts/, the whole output of each run to build/fuzz/logs/<name>.log; one summary
# line per target is printed.
#
#   scripts/fuzz.sh [seconds] [target ...]        run (all targets when none is named)
#   scripts/fuzz.sh --merge [target ...]          add the inputs of build/fuzz/corpus/<name> that
#                                                 reach new coverage to fuzz/corpus/<name>
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup-deps.sh"
merge=0
if [ "${1:-}" = "--merge" ]; then
  merge=1
  shift
  seconds=0
else
  seconds="${1:-60}"
  shift || true
fi
build="$top/build/fuzz"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVARNOLITH_FUZZ=ON -DVARNOLITH_BUILD_TESTS=OFF -DVARNOLITH_BUILD_BENCH=OFF > /dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$top"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp | sed 's/^fuzz_//')"); done
fi
cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")
mkdir -p "$build/artifacts" "$build/logs"
# The sanitizer keeps the stack of every distinct allocation for good; over a long run that grows
# the resident size by megabytes a minute while the live heap stays small, so the runs record no
# allocation stacks (replay a finding with build/test/tests/replay_<name> to see them). One
# allocation above 256 MB, or a resident size above 256 MB, is a finding.
export ASAN_OPTIONS="quarantine_size_mb=32:malloc_context_size=0:${ASAN_OPTIONS:-}"
common=(-timeout=1 -rss_limit_mb=256 -malloc_limit_mb=256 -max_len=65536)

dictFor() {
  if [ -f "$top/fuzz/dict/$1.dict" ]; then echo "-dict=$top/fuzz/dict/$1.dict"; fi
}

if [ $merge -eq 1 ]; then
  for t in "${targets[@]}"; do
    [ -d "$build/corpus/$t" ] || continue
    before=$(ls "$top/fuzz/corpus/$t" | wc -l)
    "$build/fuzz/fuzz_$t" -merge=1 "${common[@]}" $(dictFor "$t") \
      "$top/fuzz/corpus/$t" "$build/corpus/$t" > "$build/logs/$t-merge.log" 2>&1
    echo "fuzz_$t: $before seeds, now $(ls "$top/fuzz/corpus/$t" | wc -l)"
  done
  exit 0
fi

runOne() {
  local t="$1" log="$build/logs/$1.log"
  mkdir -p "$build/corpus/$t"
  nice -n "${FUZZ_NICE:-12}" "$build/fuzz/fuzz_$t" "$build/corpus/$t" "$top/fuzz/corpus/$t" \
    -max_total_time="$seconds" "${common[@]}" $(dictFor "$t") \
    -artifact_prefix="$build/artifacts/${t}-" -print_final_stats=1 > "$log" 2>&1 || true
  local runs rss last
  runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  rss=$(grep -m1 -o 'stat::peak_rss_mb: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  local found="nothing found"
  if ls "$build/artifacts/${t}-"* >/dev/null 2>&1; then
    found="FOUND: $(ls "$build/artifacts/${t}-"* | xargs -n1 basename | tr '\n' ' ')"
  fi
  echo "fuzz_$t ${seconds}s: ${runs:-?} runs, peak ${rss:-?} MB, ${last:-no coverage line}, $found"
}

jobs="${FUZZ_JOBS:-$(nproc)}"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  runOne "$t" &
done
wait
status=0
for t in "${targets[@]}"; do
  if ls "$build/artifacts/${t}-"* >/dev/null 2>&1; then status=1; fi
done
exit $status
