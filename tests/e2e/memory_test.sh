#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Decompression bombs of every format, under an address-space cap: the pictures that decode row by
# row get their thumbnails (and the TGA its converted copy), those that would have to be held whole
# are refused with a message naming them, and the run's peak stays within 64 MB plus 32 MB a worker.
# usage: memory_test.sh VELDRIN_CLI MAKE_BOMBS SAMPLES_DIR [sanitized]
# A sanitized build reserves terabytes of shadow memory: it keeps the checks of what is made and said,
# without the cap and the peak.
set -euo pipefail
cli=$1 make_bombs=$2 samples=$3 sanitized=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v prlimit >/dev/null && [ -x /usr/bin/time ] || { echo "prlimit or /usr/bin/time missing: skipped"; exit 77; }

mkdir "$work/bombs"
"$make_bombs" "$work/bombs" "$samples/landscape.jpg" "$samples/progressive.jpg" || fail "could not make the bombs"
printf '[VELDRIN]\r\n' >"$work/empty.ini"

for workers in 1 2; do
    rm -rf "$work/run" && cp -r "$work/bombs" "$work/run"
    limit_mb=$((64 + 32 * workers))
    status=0
    cap=(prlimit --as=$((2 * limit_mb * 1024 * 1024)))
    [ -n "$sanitized" ] && cap=()
    VELDRIN_WORKERS=$workers "${cap[@]}" /usr/bin/time -f 'peak %M' -o "$work/time" \
        "$cli" --ini "$work/empty.ini" --set OUTHTMLTYPE=1 --set TRUERATIO=1 --set CREATESPIC=1 \
        --convert-tga --quiet "$work/run" >"$work/out" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat "$work/out"; fail "$workers worker(s): exit $status"; }
    for refused in gif-interlaced.gif png-interlaced.png bmp-rle.bmp jpeg-progressive.jpg; do
        grep -q "画像が大きすぎます（$work/run/$refused" "$work/out" || { cat "$work/out"; fail "$refused not refused by name"; }
    done
    for made in gif-rows png-rows bmp-lying jpeg-rows tga-rows; do
        [ -s "$work/run/tm_$made.jpg" ] || { cat "$work/out"; fail "no thumbnail of $made"; }
    done
    [ -s "$work/run/tga-rows_tga.jpg" ] || fail "the TGA was not converted"
    grep -q 'picture(s) are damaged' "$work/out" || { cat "$work/out"; fail "the damaged pictures went unsaid"; }
    peak_kb=$(sed -n 's/^peak //p' "$work/time")
    echo "$workers worker(s): peak $((peak_kb / 1024)) MB (limit $limit_mb MB)"
    [ -n "$sanitized" ] || [ "$peak_kb" -le $((limit_mb * 1024)) ] || fail "peak ${peak_kb} KB above $limit_mb MB"
done
