#!/usr/bin/env bash
# Checks the sources against .clang-format (clang-format --dry-run --Werror)
# and .clang-tidy (clang-tidy on every .cpp the build compiles, in a build
# folder of its own, build/lint, configured with the windows, tests and
# benchmarks). Exits non-zero on the first kind of finding.
#   scripts/lint.sh              every source
#   scripts/lint.sh FILE...      the files given (.cpp and .h)
#   LINT_SKIP_TIDY=1 scripts/lint.sh   only the format
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

echo "== clang-format (${#files[@]} files)"
clang-format --dry-run --Werror "${files[@]}"

[ "${LINT_SKIP_TIDY:-0}" = 1 ] && exit 0

# clang-tidy reads the compile commands; configuring writes them and the
# generated headers (BuildInfo.h), so nothing needs to be built.
build=build/lint
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
sources=()
for f in "${files[@]}"; do
  case "$f" in
    *.cpp) grep -qF "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && sources+=("$PWD/$f") ;;
  esac
done
echo "== clang-tidy (${#sources[@]} files)"
[ ${#sources[@]} -eq 0 ] && exit 0
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "${sources[@]}"
