#!/usr/bin/env bash
# Builds the program in Release with Debian's hardening flags and its Debian
# package, build/package/denicomdelo_*.deb, installing under /usr. Runs lintian
# on it when lintian is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Stack protector, fortified functions, full RELRO with BIND_NOW, PIE.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DDENICOMDELO_TESTS=OFF -DDENICOMDELO_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build build/package
(cd build/package && cpack -G DEB)
ls build/package/denicomdelo_*.deb
if command -v lintian > /dev/null; then
  lintian --fail-on error,warning build/package/denicomdelo_*.deb && echo "lintian: no error, no warning"
fi
