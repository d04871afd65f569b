#!/usr/bin/env bash
# Builds the program in Release (with everything `cmake --install build/release`
# copies) and starts it. It needs a display; without one it says so before
# building, and how to use the command line instead.
set -euo pipefail
cd "$(dirname "$0")/.."
wants_window=1
for a in "$@"; do
  case $a in --help|-h|--version|--folders) wants_window=0 ;; esac
done
if [ "$wants_window" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'TEXT'
scripts/run.sh: there is no display to open the program's window on (DISPLAY and
WAYLAND_DISPLAY are not set). Run it from a desktop session, or use the command line:
  scripts/build-cli.sh                        # builds build/cli/denicomdelo-cli
  build/cli/denicomdelo-cli --help
TEXT
  exit 1
fi
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDENICOMDELO_TESTS=OFF -DDENICOMDELO_BENCH=OFF
cmake --build build/release --target installable
exec build/release/denicomdelo "$@"
