#!/usr/bin/env bash
# Makes the README's picture, docs/window.png: the main window juggling, as a
# user sees it, on a virtual screen (Xvfb), so it can be remade whenever the
# window changes.
#   scripts/screenshot.sh [PATTERN] [FILE]     defaults: 97531 docs/window.png
# DENICOMDELO names the program to run (default build/release/denicomdelo,
# built by scripts/run.sh's configuration when missing); SCREENSHOT_DISPLAY
# the display number to use (default 99).
set -euo pipefail
cd "$(dirname "$0")/.."
pattern=${1:-97531}
out=${2:-docs/window.png}
program=${DENICOMDELO:-build/release/denicomdelo}
for tool in Xvfb xdotool import; do
  if ! command -v "$tool" > /dev/null; then
    echo "scripts/screenshot.sh needs Xvfb, xdotool and ImageMagick's import:" \
      "apt-get install xvfb xdotool imagemagick (as root, or with sudo)" >&2
    exit 1
  fi
done
if [ ! -x "$program" ]; then
  scripts/setup.sh
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDENICOMDELO_TESTS=OFF -DDENICOMDELO_BENCH=OFF
  cmake --build build/release --target denicomdelo
fi

display=:${SCREENSHOT_DISPLAY:-99}
home=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
# A fresh home: no settings or folders of the user's.
HOME=$home XDG_CONFIG_HOME=$home/.config "$program" > /dev/null 2>&1 &
pids=($! "${pids[@]}")
window=""
for _ in $(seq 1 40); do
  sleep 0.25
  window=$(xdotool search --onlyvisible --name '^Denicomdelo$' 2> /dev/null | head -1) && [ -n "$window" ] && break
done
[ -n "$window" ] || { echo "scripts/screenshot.sh: the window did not appear" >&2; exit 1; }
# The stage has the keys at start; Tab gives them to the pattern box.
xdotool windowfocus --sync "$window" key Tab ctrl+a type --delay 50 "$pattern"
xdotool key --window "$window" Return
sleep 3  # the lead-in played, the pattern under way
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "wrote $out"
