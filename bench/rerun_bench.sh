#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A catalogue made again: 10,000 photographs' worth of thumbnails (1,000 of 4000x3000 and 9,000 of
# 640x480 in 100 folders, in a temporary folder removed at the end), timed as
#   first     the first run, which makes every thumbnail
#   unchanged the same run again: every thumbnail is current and used as it is
#   changed   the same run after 10 photographs changed: exactly those are decoded and written
#   list      the same list without thumbnail files (CREATESPIC=0), the floor of a re-run
# each the best of ROUNDS whole processes (/usr/bin/time), and the ratios to the list.
#
#   bench/rerun_bench.sh                uses build/ (make build first)
#   BUILD=build-x ROUNDS=5 bench/rerun_bench.sh
#   KEEP=1 bench/rerun_bench.sh         keeps the corpus and prints where it is
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$ROOT" && realpath -m "${BUILD:-build}")
ROUNDS=${ROUNDS:-3}
CLI=$BUILD/bin/veldrin-cli
[ -x "$CLI" ] || { echo "$CLI is not built: make build" >&2; exit 1; }
need=()
command -v convert-im6.q16 >/dev/null || need+=(imagemagick)
[ -x /usr/bin/time ] || need+=(time)
# shellcheck source=install_tools.sh
. "$ROOT/bench/install_tools.sh"

WORK=$(mktemp -d /tmp/veldrin-rerun-bench.XXXXXX)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$WORK"' EXIT
CORPUS=$WORK/corpus

echo "Generating 1,000 photographs of 4000x3000 and 9,000 of 640x480 in 100 folders..."
start=$(date +%s)
for s in 1 2 3 4 5; do
    convert-im6.q16 -size 800x600 -seed "$s" plasma:fractal -blur 0x2 -resize 4000x3000! \
        -attenuate 0.4 +noise Gaussian -quality 88 "$WORK/big$s.jpg"
    convert-im6.q16 "$WORK/big$s.jpg" -resize 640x480! -quality 85 "$WORK/small$s.jpg"
done
for f in $(seq 0 99); do
    dir=$CORPUS/$(printf 'day%03d' "$f")
    mkdir -p "$dir"
    for i in $(seq 0 9); do
        cp "$WORK/big$(((f + i) % 5 + 1)).jpg" "$dir/$(printf 'IMG_%03d%02d.jpg' "$f" "$i")"
    done
    for i in $(seq 10 99); do
        cp "$WORK/small$(((f + i) % 5 + 1)).jpg" "$dir/$(printf 'IMG_%03d%02d.jpg' "$f" "$i")"
    done
done
echo "  $(find "$CORPUS" -name '*.jpg' | wc -l) files, $(du -sh "$CORPUS" | cut -f1), $(($(date +%s) - start)) s"
printf '[VELDRIN]\r\n' >"$WORK/empty.ini"

run() { # run NAME [ARG...]: one whole run; prints "seconds peak-KB"
    local name=$1
    shift
    /usr/bin/time -f '%e %M' -o "$WORK/$name.time" "$CLI" --ini "$WORK/empty.ini" --quiet --overwrite \
        --set OUTHTMLTYPE=1 --set TRUERATIO=1 --set SUBFS=1 "$@" "$CORPUS" >"$WORK/$name.out" 2>&1
    cat "$WORK/$name.time"
}
best() { # best NAME ROUNDS [ARG...]: the least elapsed time of ROUNDS runs
    local name=$1 rounds=$2 t=""
    shift 2
    for _ in $(seq 1 "$rounds"); do
        local now
        now=$(run "$name" "$@" | cut -d' ' -f1)
        if [ -z "$t" ] || awk "BEGIN{exit !($now < $t)}"; then t=$now; fi
    done
    echo "$t"
}

first=$(run first --set CREATESPIC=1 | cut -d' ' -f1)
thumbs=$(find "$CORPUS" -name 'tm_*.jpg' | wc -l)
unchanged=$(best unchanged "$ROUNDS" --set CREATESPIC=1)
decoded_unchanged=$(find "$CORPUS" -name 'tm_*.jpg' -newer "$WORK/first.time" | wc -l)
# Ten photographs changed: a newer copy of another picture under their names.
touch "$WORK/mark"
sleep 1
for f in $(seq 0 9); do
    cp "$WORK/big$(((f + 3) % 5 + 1)).jpg" "$CORPUS/$(printf 'day%03d' $((f * 10)))/$(printf 'IMG_%03d05.jpg' $((f * 10)))"
done
changed=$(run changed --set CREATESPIC=1 --thumbnails=overwrite | cut -d' ' -f1)
renewed=$(find "$CORPUS" -name 'tm_*.jpg' -newer "$WORK/mark" | wc -l)
list=$(best list "$ROUNDS" --set CREATESPIC=0)

ratio() { awk "BEGIN{printf \"%.2f\", $1 / $2}"; }
echo
printf "%-36s %7s   %7s\n" run seconds "x list"
row() { printf '%-36s %7.2f   %7.2f\n' "$1" "$2" "$(ratio "$2" "$list")"; }
row "first run ($thumbs thumbnails made)" "$first"
row "unchanged re-run ($decoded_unchanged rewritten)" "$unchanged"
row "after 10 changed ($renewed renewed)" "$changed"
row "list without thumbnail files" "$list"
[ -z "${KEEP:-}" ] || echo "corpus kept in $CORPUS (settings file $WORK/empty.ini)"
