#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for SECONDS (default 60) on its
# corpus. New inputs go to build/fuzz/corpus/<target>, the seeds in
# fuzz/corpus/<target> stay as they are; a crash or a broken oracle leaves its
# input in build/fuzz/artifacts and makes the script fail.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 600 transition
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/setup.sh test

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DDENICOMDELO_FUZZ=ON -DDENICOMDELO_WINDOWS=OFF -DDENICOMDELO_TESTS=OFF -DDENICOMDELO_BENCH=OFF \
  "${launcher[@]}" >/dev/null
cmake --build build/fuzz -j "$(nproc)"

# The targets this configuration builds (the generator's needs the reference
# search in the tree).
mapfile -t built < build/fuzz/fuzz-targets.txt
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=("${built[@]}"); fi
mkdir -p build/fuzz/artifacts
failed=()
for t in "${targets[@]}"; do
  if ! printf '%s\n' "${built[@]}" | grep -qx "$t"; then
    echo "== fuzz_$t is not built in this configuration, left out"
    continue
  fi
  echo "== fuzz_$t for ${seconds} s"
  mkdir -p "build/fuzz/corpus/$t"
  # Output goes to a log; the last lines show how it ended.
  log="build/fuzz/$t.log"
  if build/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/artifacts/$t-" "build/fuzz/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    grep -a -E "^Done|stat::number_of_executed_units" "$log" | tail -1
  else
    grep -a -E "oracle broken|ERROR|SUMMARY|Test unit written" "$log" || tail -20 "$log"
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in build/fuzz/artifacts, logs in build/fuzz)"
  exit 1
fi
