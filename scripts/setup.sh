#!/usr/bin/env bash
# Installs the packages the build needs on Debian when any of them is missing;
# `scripts/setup.sh test` adds those only the tests, benchmarks and fuzz
# targets need.
set -euo pipefail
packages=(cmake g++ ninja-build pkg-config qt6-base-dev libgl-dev libcgif-dev libimagequant-dev libwebp-dev)
# Installing and packaging: the icon's PNGs (rsvg-convert), the .deb's computed
# dependencies (dpkg-shlibdeps) and hardening flags (dpkg-buildflags), and the
# file program CPack's Debian generator runs.
packages+=(librsvg2-bin dpkg-dev file)
if [ "${1:-}" = test ]; then
  # GoogleTest and Google Benchmark; the desktop entry's and metadata's checks
  # and the package's (lintian); clang and its runtime (libFuzzer, sanitizers)
  # build the fuzz targets.
  packages+=(libgtest-dev libbenchmark-dev desktop-file-utils appstream lintian clang libclang-rt-14-dev)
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
