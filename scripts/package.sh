#!/usr/bin/env bash
# Builds the program in Release and its Debian package, build/package/denicomdelo_*.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DDENICOMDELO_TESTS=OFF -DDENICOMDELO_BENCH=OFF
cmake --build build/package
(cd build/package && cpack -G DEB)
ls build/package/denicomdelo_*.deb
