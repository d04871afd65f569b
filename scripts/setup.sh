#!/usr/bin/env bash
# Installs the packages the build needs on Debian when any of them is missing.
#   scripts/setup.sh        the program, its installing and packaging
#   scripts/setup.sh cli    the command line alone (no Qt)
#   scripts/setup.sh test   the program and what only the tests, benchmarks
#                           and fuzz targets need
set -euo pipefail
# The compiler and build tools, the GIF and WebP encoders the export uses and
# libpng for the ladder diagram.
packages=(cmake g++ ninja-build pkg-config libcgif-dev libimagequant-dev libwebp-dev libpng-dev)
if [ "${1:-}" != cli ]; then
  # The windows (Qt 6 Widgets, which needs OpenGL's headers). Installing and
  # packaging: the icon's PNGs (rsvg-convert), the .deb's computed
  # dependencies (dpkg-shlibdeps) and hardening flags (dpkg-buildflags), and
  # the file program CPack's Debian generator runs.
  packages+=(qt6-base-dev libgl-dev librsvg2-bin dpkg-dev file)
fi
if [ "${1:-}" = test ]; then
  # GoogleTest and Google Benchmark; libxml2 (the ladder's SVG read back);
  # the desktop entry's and metadata's checks and the package's (lintian);
  # clang and its runtime (libFuzzer, sanitizers) build the fuzz targets.
  packages+=(libgtest-dev libbenchmark-dev libxml2-dev desktop-file-utils appstream lintian clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
