#!/usr/bin/env bash
# Builds everything with the tests and runs them all: the core and window
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, every fuzz
# target for about 20 s on its corpus (FUZZ_SECONDS to change that), then the
# full build's tests, then the lint (clang-format and clang-tidy, with the
# full build's compile commands), ending with ctest's summary. Both builds
# treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDENICOMDELO_SANITIZE=ON \
  -DDENICOMDELO_BENCH=OFF -DDENICOMDELO_WERROR=ON
cmake --build build/sanitize -j "$jobs"
echo "== core and window tests under AddressSanitizer and UndefinedBehaviorSanitizer"
(cd build/sanitize && ctest -j "$jobs" --output-on-failure)

echo "== fuzz targets on their corpora"
scripts/fuzz.sh "${FUZZ_SECONDS:-20}"

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DDENICOMDELO_WERROR=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
cmake --build build/test -j "$jobs"

echo "== lint"
LINT_BUILD=build/test scripts/lint.sh

echo "== all tests"
cd build/test && ctest -j "$jobs" --output-on-failure
