#!/usr/bin/env bash
# Checks the sources against .clang-format (clang-format --dry-run --Werror)
# and .clang-tidy (clang-tidy on every .cpp the build compiles). clang-tidy
# reads a build folder's compile commands: LINT_BUILD names one that is
# configured already with CMAKE_EXPORT_COMPILE_COMMANDS=ON (the test command
# passes its Release build, so no other build is configured); without it a
# folder of its own, build/lint, is configured with the windows, tests and
# benchmarks. Exits non-zero on the first kind of finding.
#   scripts/lint.sh              every source
#   scripts/lint.sh FILE...      the files given (.cpp and .h)
#   LINT_SKIP_TIDY=1 scripts/lint.sh   only the format
#   LINT_BUILD=build/test scripts/lint.sh   clang-tidy with that build's commands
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
build=${LINT_BUILD:-build/lint}
if [ -z "${LINT_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
elif [ ! -f "$build/compile_commands.json" ]; then
  echo "$build has no compile_commands.json: configure it with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2
  exit 2
fi
sources=()
for f in "${files[@]}"; do
  case "$f" in
    *.cpp) grep -qF "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && sources+=("$PWD/$f") ;;
  esac
done
echo "== clang-tidy (${#sources[@]} files)"
[ ${#sources[@]} -eq 0 ] && exit 0
# A build made with warnings as errors would turn the compiler's own warnings
# (-Wconversion and the like, which clang words differently) into findings;
# the checks above are what is linted.
run-clang-tidy -quiet -p "$build" -j "$(nproc)" -extra-arg=-Wno-error "${sources[@]}"
