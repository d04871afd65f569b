#!/usr/bin/env bash
# Installs the built tree into a temporary DESTDIR under /usr and checks what a
# desktop expects there, then runs the installed programs.
# usage: installed-layout.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR=$root cmake --install "$build" --prefix /usr > /dev/null
usr=$root/usr
id=org.example.denicomdelo

for f in bin/denicomdelo bin/denicomdelo-cli \
         share/denicomdelo/backgrounds/meadow.png share/denicomdelo/balls/blue.png \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/128x128/apps/$id.png \
         share/man/man1/denicomdelo-cli.1.gz share/man/man1/denicomdelo.1.gz \
         share/bash-completion/completions/denicomdelo-cli; do
    [ -f "$usr/$f" ] || fail "missing $f"
done
[ -x "$usr/bin/denicomdelo" ] && [ -x "$usr/bin/denicomdelo-cli" ] || fail "the programs are not executable"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 48 128; do
    got=$(png_size "$usr/share/icons/hicolor/${size}x$size/apps/$id.png")
    [ "$got" = "${size}x$size" ] || fail "the ${size} px icon is $got"
done

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -q "^Icon=$id$" "$usr/share/applications/$id.desktop" || fail "the desktop entry names another icon"

version=$(sed -n 's/^project([^ ]* VERSION \([^ ]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ "$("$usr/bin/denicomdelo-cli" --version)" = "denicomdelo-cli $version" ] || fail "denicomdelo-cli --version"
[ "$("$usr/bin/denicomdelo" --version)" = "denicomdelo $version" ] || fail "denicomdelo --version"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/$id.metainfo.xml" || fail "metainfo release is not $version"
# The window program's options are answered without a display; a bad one is bad usage (2).
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
"${nodisplay[@]}" "$usr/bin/denicomdelo" --help | grep -q -- "--quit-after MS" || fail "denicomdelo --help"
[ "$("${nodisplay[@]}" "$usr/bin/denicomdelo" --version)" = "denicomdelo $version" ] || fail "denicomdelo --version without a display"
for bad in --bogus extra "--quit-after" "--quit-after=x"; do
    status=0
    message=$("${nodisplay[@]}" "$usr/bin/denicomdelo" "$bad" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "denicomdelo $bad: exit $status"
    grep -q "^denicomdelo: " <<< "$message" || fail "denicomdelo $bad said: $message"
done
message=$("${nodisplay[@]}" "$usr/bin/denicomdelo" "$(printf 'a\033]0;t\007')" 2>&1) || true
grep -qF 'a\x1B]0;t\x07' <<< "$message" || fail "an unexpected argument is not shown escaped: $message"
status=0
message=$("${nodisplay[@]}" "$usr/bin/denicomdelo" 2>&1) || status=$?
[ "$status" = 1 ] && grep -q "no display" <<< "$message" && grep -q "denicomdelo-cli" <<< "$message" ||
    fail "denicomdelo without a display: exit $status, $message"
zcat "$usr/share/man/man1/denicomdelo-cli.1.gz" | grep -q '^\.TH DENICOMDELO-CLI 1' || fail "the manual page"

[ "$("$usr/bin/denicomdelo-cli" check 531)" = "531 valid balls 3 highest 5 period 3" ] || fail "denicomdelo-cli check 531"

# The completion offers the commands and a command's options.
completions=$(bash -c 'source "$1"
    COMP_WORDS=(denicomdelo-cli tr); COMP_CWORD=1; _denicomdelo_cli; echo "${COMPREPLY[*]}"
    COMP_WORDS=(denicomdelo-cli generate 5 10 9 --co); COMP_CWORD=5; _denicomdelo_cli; echo "${COMPREPLY[*]}"' \
    _ "$usr/share/bash-completion/completions/denicomdelo-cli")
[ "$completions" = $'transition trace trans\n--consecutive-ones --count' ] || fail "bash completion gave: $completions"
# A file name after --output= and --routine=, as after --output and a space:
# bash hands the word over split at "=" (its COMP_WORDBREAKS), or whole.
mkdir -p "$root/files" && touch "$root/files/loop.gif" "$root/files/list.txt"
completions=$(cd "$root/files" && bash -c 'source "$1"
    COMP_WORDS=(denicomdelo-cli export --output = lo); COMP_CWORD=4; _denicomdelo_cli; echo "${COMPREPLY[*]}"
    COMP_WORDS=(denicomdelo-cli export --routine =); COMP_CWORD=3; _denicomdelo_cli; echo "${COMPREPLY[*]}"
    COMP_WORDS=(denicomdelo-cli togif --output=li); COMP_CWORD=2; _denicomdelo_cli; echo "${COMPREPLY[*]}"
    COMP_WORDS=(denicomdelo-cli export --output lo); COMP_CWORD=3; _denicomdelo_cli; echo "${COMPREPLY[*]}"
    COMP_WORDS=(denicomdelo-cli trace --frames = 1); COMP_CWORD=4; _denicomdelo_cli; echo "[${COMPREPLY[*]}]"' \
    _ "$usr/share/bash-completion/completions/denicomdelo-cli")
expected=$'loop.gif\n'"$(cd "$root/files" && compgen -f -- "" | tr '\n' ' ' | sed 's/ $//')"$'\n--output=list.txt\nloop.gif\n[]'
[ "$completions" = "$expected" ] || fail "bash completion after '=' gave: $completions"

# Each command's options, as its --help names them, are what the completion
# offers and what the manual page describes.
cli="$usr/bin/denicomdelo-cli"
manual=$(zcat "$usr/share/man/man1/denicomdelo-cli.1.gz" | sed 's/\\-/-/g')
commands=$("$cli" --help | awk '/^commands:|^aliases/ {on = 1; next} /^$/ {on = 0} on && /^  [a-z]/ {print $1}')
[ "$(wc -w <<< "$commands")" -ge 10 ] || fail "the overview lists only: $commands"
for command in $commands; do
    from_help=$("$cli" "$command" --help | grep -oE -- '-{1,2}[a-z][a-z-]*' | grep -E -- '^(--|-o$)' |
        grep -vx -- '--help' | sort -u | tr '\n' ' ' || true)  # none for check
    offered=$(bash -c 'source "$1"; COMP_WORDS=(denicomdelo-cli "$2" -); COMP_CWORD=2; _denicomdelo_cli
        printf "%s\n" "${COMPREPLY[@]}"' _ "$usr/share/bash-completion/completions/denicomdelo-cli" "$command" |
        grep -vx -- '--help' | sort -u | tr '\n' ' ' || true)
    [ "$from_help" = "$offered" ] || fail "$command: --help names '$from_help', the completion offers '$offered'"
    { grep -qE "^\.B[IR]? +$command( |$)" <<< "$manual" || grep -qF "\\fB$command\\fP" <<< "$manual"; } ||
        fail "the manual page lacks $command"
    for option in $from_help; do
        grep -qF -- "$option" <<< "$manual" || fail "the manual page lacks $command's $option"
    done
done

# The installed program finds its pictures in the data folder, not beside it,
# and starts and quits by itself.
export QT_QPA_PLATFORM=offscreen HOME=$root/home XDG_DATA_HOME=$root/home/.local/share XDG_DATA_DIRS=$root/none
folders=$("${nodisplay[@]}" "$usr/bin/denicomdelo" --folders 2> /dev/null)
grep -qx "backgrounds: $usr/share/denicomdelo/backgrounds" <<< "$folders" || fail "folders: $folders"
grep -qx "balls: $usr/share/denicomdelo/balls" <<< "$folders" || fail "folders: $folders"
grep -q "^animations: " <<< "$folders" || fail "folders: $folders"
timeout 60 "$usr/bin/denicomdelo" --quit-after 300 2> "$root/stderr" || fail "denicomdelo --quit-after 300: exit $? $(cat "$root/stderr")"

[ "$failures" -eq 0 ] && echo "installed layout: all checks passed"
exit "$failures"
