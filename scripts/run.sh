#!/usr/bin/env bash
# Builds the program in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDENICOMDELO_TESTS=OFF -DDENICOMDELO_BENCH=OFF
cmake --build build/release --target denicomdelo
exec build/release/denicomdelo "$@"
