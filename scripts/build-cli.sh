#!/usr/bin/env bash
# Builds the command-line companion in Release: build/release/denicomdelo-cli.
# It needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDENICOMDELO_TESTS=OFF -DDENICOMDELO_BENCH=OFF
cmake --build build/release --target denicomdelo-cli
echo "built build/release/denicomdelo-cli"
