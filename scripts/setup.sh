#!/usr/bin/env bash
# Installs the build's packages on Debian when any of them is missing.
set -euo pipefail
packages=(cmake g++ ninja-build pkg-config qt6-base-dev libgl-dev libgtest-dev libbenchmark-dev
          libcgif-dev libimagequant-dev libwebp-dev)
# Installing and packaging: the icon's PNGs (rsvg-convert), the .deb's computed
# dependencies (dpkg-shlibdeps), the desktop entry's and metadata's checks.
packages+=(librsvg2-bin dpkg-dev desktop-file-utils appstream)
# clang and its runtime (libFuzzer, sanitizers) build the fuzz targets.
packages+=(clang libclang-rt-14-dev)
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
