#!/usr/bin/env bash
# Builds the Debian package from the built tree and checks its contents and its
# computed dependencies.
# usage: debian-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$out" > "$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
debs=("$out"/denicomdelo_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no denicomdelo_*.deb in $(ls "$out")"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
echo "$contents"
for f in ./usr/bin/denicomdelo ./usr/bin/denicomdelo-cli ./usr/share/denicomdelo/backgrounds/meadow.png \
         ./usr/share/denicomdelo/balls/beachball.bmp ./usr/share/applications/org.example.denicomdelo.desktop \
         ./usr/share/metainfo/org.example.denicomdelo.metainfo.xml \
         ./usr/share/icons/hicolor/48x48/apps/org.example.denicomdelo.png \
         ./usr/share/man/man1/denicomdelo-cli.1.gz ./usr/share/bash-completion/completions/denicomdelo-cli \
         ./usr/share/doc/denicomdelo/copyright ./usr/share/doc/denicomdelo/changelog.gz; do
    grep -qx -- "$f" <<< "$contents" || fail "the package lacks $f"
done
grep -q '^\./usr/local' <<< "$contents" && fail "the package puts files in /usr/local"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<< "$depends" | awk '{print $1}')
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -qxF "$lib" <<< "$names" || fail "Depends lacks $lib"
done
[ "$(dpkg-deb -f "$deb" Package)" = denicomdelo ] || fail "the package is not named denicomdelo"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "wrong architecture"

# Programs in /usr/bin are not games' place; no home page until there is a real one.
[ "$(dpkg-deb -f "$deb" Section)" = misc ] || fail "Section is $(dpkg-deb -f "$deb" Section)"
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "Homepage $(dpkg-deb -f "$deb" Homepage)"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/denicomdelo/copyright | grep -q '^License: GPL-3.0-or-later' ||
    fail "the copyright file does not name GPL-3.0-or-later"
# The programs are stripped of the compiler's notes too.
mkdir "$out/tree" && dpkg-deb -x "$deb" "$out/tree"
for program in "$out"/tree/usr/bin/*; do
    readelf -S "$program" | grep -q '\.comment' && fail "$(basename "$program") keeps a .comment section"
done

# This build has no hardening flags (scripts/package.sh adds them), so only
# lintian's errors count here.
if command -v lintian > /dev/null; then
    lintian --fail-on error "$deb" || fail "lintian reports errors"
fi

[ "$failures" -eq 0 ] && echo "debian package: all checks passed"
exit "$failures"
