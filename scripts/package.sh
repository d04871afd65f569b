#!/usr/bin/env bash
# Builds the program in Release with Debian's hardening flags and its Debian
# package, build/package/denicomdelo_*.deb, installing under /usr. Runs lintian
# on it when lintian is installed, and says so when it is not.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Stack protector, fortified functions, full RELRO with BIND_NOW, PIE.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
# The package's flags decide the optimisation (DEB_BUILD_OPTIONS=noopt gives
# -O0): Release adds only -DNDEBUG, not its -O3.
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DDENICOMDELO_TESTS=OFF -DDENICOMDELO_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build build/package
(cd build/package && cpack -G DEB)
ls build/package/denicomdelo_*.deb
if command -v lintian > /dev/null; then
  lintian --fail-on error,warning build/package/denicomdelo_*.deb && echo "lintian: no error, no warning"
else
  echo "lintian is not installed, so the package was not checked (apt-get install lintian;" \
    "scripts/test.sh installs it)"
fi
