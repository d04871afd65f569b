#!/bin/sh
# Records what the animator engine shows (frame traces, scripted scenarios
# with transitions, routines and random juggling, and exported animations),
# or compares a fresh run with a recording byte for byte: a net for changes
# to the engine that must not change what it shows.
#
#   scripts/engine-golden.sh record  DIR [BUILD]   (BUILD: build/test)
#   scripts/engine-golden.sh compare DIR [BUILD]
#
# Needs the build's denicomdelo-cli and engine_scenarios targets.
set -eu
mode=${1:?record or compare}
dir=${2:?a folder for the recording}
build=${3:-build/test}
# Copies of the programs, so that the build may go on while this runs.
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
cp "$build/denicomdelo-cli" "$build/engine_scenarios" "$bin/"
cli=$bin/denicomdelo-cli
scenarios=$bin/engine_scenarios

run() {  # OUT: writes a full run into OUT
    out=$1
    mkdir -p "$out/trace" "$out/export"
    # The patterns are chosen once, at recording time, and kept with it.
    if [ ! -f "$dir/patterns.txt" ]; then
        {
            printf '%s\n' \
                55555744744944449444466366375375397531975319449339335377377177139493929191919191914505 \
                '~1' '~|zxvtrpnljhfdb97531' '3456789abcdefghijklmnopqrstuvwxyz{|}~' denicomdelo endosteally \
                hindersome '~}|{zyxwvutsrqponmlkjihgfe' '}|{zyxw' \
                '(4,4)' '(4x,4x)' '(6x,4)*' '(4,2x)*' '[43]23' '24[54]' '([44x],2)*' '(2x,[22x])' \
                5 3 1 2 9 b 54 543 5x3 441x 12345 97531 '(4,4)!' '(6x,4)(4,6x)' '(4,2x)(2x,4)' '[33]' '[54]3' \
                '(4,[22x])*' '3[43]' '[22]' '(2,2)' '(2x,2x)' '(8,4)(4,8)(6x,6x)'
            "$cli" generate 3 5 7
            "$cli" generate 4 4 8
            "$cli" generate 5 3 9
            "$cli" generate 2 6 6
            "$cli" generate 6 2 10
            "$cli" generate --sync 4 2 6
            "$cli" generate --sync 3 2 6
            "$cli" generate --sync 2 3 6
            "$cli" generate --multiplex 2 3 3 5
            "$cli" generate --multiplex 2 4 2 6
            "$cli" generate --sync --multiplex 2 4 2 6 | sed -n '1~8p'
        } > "$dir/patterns.txt"
        cat > "$dir/scenarios.txt" <<'END'
juggle 300 5 300 531 300 (4,4) 300 24[54] 300 744 300 (6x,4)* 300 5
juggle 300 3 200 (4,2x)* 200 [43]23 200 51 200 (2x,[22x]) 200 3 200 441
juggle 200 97531 200 7 200 (8,2x)* 200 9 200 [75]24 200 b
juggle 300 4 300 (4,4) 300 53 300 (4x,4x) 300 71 300 [44]0 300 4
juggle 200 5 200 6 200 (6,6) 200 3 200 [33]
juggle 200 denicomdelo 200 5 200 hindersome 200 (4,4) 200 endosteally
juggle 100 5 1 531 1 (4,4) 1 51 2 24[54] 3 5 4 744
juggle --dwell 0.8 300 5 300 (6x,4)* 300 24[54] 300 534
juggle --dwell 0.2 300 3 300 (4,2x)* 300 [43]23 300 3
juggle 300 0 100 5 100 (4,
juggle 400 ~1 400 3 400 }|{zyxw
random 1500 5 7
random 1500 3 1
random 1200 9 42
routine 4000 1 5 531 (4,4) 24[54] 744
routine 4000 2 3 (4,2x)* [43]23 441
routine 3000 1 (6x,4)* 5 (4,4) 75 24[54]
END
    fi
    while IFS= read -r p; do
        printf '== %s\n' "$p"
        "$cli" trace --frames 400 -- "$p" 2>&1 || true
        "$cli" trace --frames 120 --dwell 0.7 -- "$p" 2>&1 || true
    done < "$dir/patterns.txt" > "$out/trace/traces.txt"
    "$scenarios" < "$dir/scenarios.txt" > "$out/scenarios.out"
    "$cli" routine - > "$out/routine.out" 2>&1 < "$dir/scenarios.txt" || true
    sed -n 's/^juggle [0-9 ]*//p' "$dir/scenarios.txt" | tr ' ' '\n' | grep -v '^[0-9]*$' > "$out/pairs.in" || true
    prev=3
    while IFS= read -r p; do
        "$cli" transition -- "$prev" "$p" 2>&1 || true
        prev=$p
    done < "$out/pairs.in" > "$out/transitions.out"
    rm -f "$out/pairs.in"
    e=$out/export
    "$cli" export -o "$e/531.gif" 531
    "$cli" export -o "$e/5.webp" 5
    "$cli" export --hands -o "$e/6x4.gif" '(6x,4)*'
    "$cli" export --scale 2 --hands -o "$e/mux.gif" '[43]23'
    "$cli" export --dwell 0.7 -o "$e/2x22x.webp" '(2x,[22x])'
    "$cli" export --hands -o "$e/744.gif" 744
    printf '5\n531\n(4,4)\n24[54]\n' > "$e/routine.txt"
    "$cli" export --routine "$e/routine.txt" -o "$e/routine.gif"
    "$cli" export --routine "$e/routine.txt" --cycles 2 --hands -o "$e/routine2.webp"
}

case $mode in
record)
    rm -rf "$dir"
    mkdir -p "$dir"
    run "$dir/expected"
    echo "recorded in $dir/expected"
    ;;
compare)
    # Each run writes into a folder of its own, so that several engineers may
    # compare against one recording at once; kept when it differs.
    actual=$(mktemp -d "${TMPDIR:-/tmp}/engine-golden.XXXXXX")
    run "$actual"
    if diff -rq "$dir/expected" "$actual"; then
        rm -rf "$actual"
        echo "identical"
    else
        echo "DIFFERENT (this run's output: $actual)" >&2
        exit 1
    fi
    ;;
*)
    echo "usage: $0 record|compare DIR [BUILD]" >&2
    exit 2
    ;;
esac
