#!/usr/bin/env bash
# Builds the command-line companion alone in Release, without the windows:
# build/cli/denicomdelo-cli, with its manual page, so that
# `cmake --install build/cli` installs it. It needs no display and no Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh cli
cmake -S . -B build/cli -G Ninja -DCMAKE_BUILD_TYPE=Release -DDENICOMDELO_WINDOWS=OFF -DDENICOMDELO_TESTS=OFF \
  -DDENICOMDELO_BENCH=OFF
cmake --build build/cli --target installable
echo "built build/cli/denicomdelo-cli"
