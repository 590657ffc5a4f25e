#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Today's formats (HEIC, AVIF, WebP, TIFF) beside JPEG and beside the Debian tools, in one run.
#
# Makes a 4032x3024 photograph (fractal plasma with a sensor's grain) and encodes it as JPEG, as HEIC
# with a 320x240 thumbnail item (as phones write them) and without one, as WebP (4000x3000) and as
# TIFF, all in a temporary folder (removed at the end); then prints, best of ROUNDS:
#   - one HEIC with its thumbnail item to a 100x100 thumbnail: veldrin-cli, heif-convert of the same
#     file, ImageMagick and vipsthumbnail (goal: at least 10 times faster than heif-convert);
#   - the quality of that thumbnail against one made by decoding the whole picture (PSNR);
#   - converting 6 HEIC photographs to JPEG at quality 90: veldrin-cli --convert-heic against
#     heif-convert on one and on two workers (goal: at most 1.1 times heif-convert);
#   - one WebP of 4000x3000 to 100x100: veldrin-cli against dwebp -scale 100 75 (goal: at most 1.0);
#   - measuring 10,000 small files of each format (a list with exact sizes, no thumbnails) against
#     10,000 JPEGs (goal: at most 2 times);
#   - the peak memory of a thumbnail run over 50 photographs of each format against a JPEG run
#     (goal: at most 2 times).
#
#   bench/formats_bench.sh              uses build/ (build it first: make build)
#   BUILD=build-x ROUNDS=5 bench/formats_bench.sh
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$ROOT" && realpath -m "${BUILD:-build}")
ROUNDS=${ROUNDS:-3}
CLI=$BUILD/bin/veldrin-cli
[ -x "$CLI" ] || { echo "$CLI is missing: build first (make build, or BUILD=your-build-dir)" >&2; exit 1; }

need=()
command -v heif-enc >/dev/null || need+=(libheif-examples)
command -v cwebp >/dev/null || need+=(webp)
command -v convert-im6.q16 >/dev/null || need+=(imagemagick)
command -v vipsthumbnail >/dev/null || need+=(libvips-tools)
[ -x /usr/bin/time ] || need+=(time)
# shellcheck source=install_tools.sh
. "$ROOT/bench/install_tools.sh"

WORK=$(mktemp -d /tmp/veldrin-formats-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
printf '[VELDRIN]\r\n' >bench.ini

# --- pictures ------------------------------------------------------------------------------------
echo "Encoding a 4032x3024 photograph in each format..."
SECONDS=0
convert-im6.q16 -size 1008x756 -seed 3 plasma:fractal -blur 0x1 -resize 4032x3024! -attenuate 0.5 \
    +noise Gaussian -depth 8 photo.png
convert-im6.q16 photo.png -quality 90 photo.jpg
heif-enc -q 60 -t 320 photo.png -o photo.heic >/dev/null
heif-enc -q 60 photo.png -o whole.heic >/dev/null
convert-im6.q16 photo.png -resize 4000x3000! photo4000.png
cwebp -quiet -q 80 photo4000.png -o photo.webp
convert-im6.q16 photo.png -compress lzw photo.tif
# The small ones that the measuring runs list 10,000 times.
convert-im6.q16 -size 64x48 -seed 4 plasma:fractal -depth 8 small.png
convert-im6.q16 small.png -quality 85 small.jpg
heif-enc -q 60 small.png -o small.heic >/dev/null
heif-enc -q 60 small.png -o small.avif >/dev/null
cwebp -quiet -q 80 small.png -o small.webp
convert-im6.q16 small.png -compress lzw small.tif
echo "  ${SECONDS} s"

# Best wall time of ROUNDS runs of a command; the largest peak (kilobytes) in $WORK/rss.
best_of() {
    local best="" secs kb
    echo 0 >rss
    for _ in $(seq 1 "$ROUNDS"); do
        "${PREP[@]}"
        local start=$EPOCHREALTIME
        /usr/bin/time -o time.out -f "%M" "$@" >run.log 2>&1 || { echo "failed: $*" >&2; tail -5 run.log >&2; exit 1; }
        secs=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }')
        read -r kb <time.out
        [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN { exit !(a < b) }' && best=$secs
        [ "$kb" -gt "$(cat rss)" ] && echo "$kb" >rss
    done
    echo "$best"
}
PREP=(true)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.01; printf "%.2f", a / b }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }
# veldrin-cli making 100x100 thumbnails (quality 75) of every picture of a folder.
thumbnails=(--quiet --overwrite --ini bench.ini --set OUTHTMLTYPE=1 --set TRUERATIO=1 --set CREATESPIC=1
    --set SUMSIZE=100,100 --set JPEGCOMP=75 --thumbnails=overwrite)
one_folder() { rm -rf "$1" && mkdir "$1" && cp "$2" "$1/$3"; }

# --- a HEIC's thumbnail --------------------------------------------------------------------------
one_folder heic_one photo.heic IMG_0001.heic
one_folder heic_whole whole.heic IMG_0001.heic
# Each round makes the thumbnail anew: a current one would be used as it is.
PREP=(sh -c 'rm -f heic_one/*.jpg')
t_cli=$(best_of "$CLI" "${thumbnails[@]}" --set OBJTYPE=heic heic_one)
PREP=(true)
t_convert=$(best_of heif-convert -q 75 photo.heic out.jpg)
t_im=$(best_of convert-im6.q16 photo.heic -thumbnail 100x100 -quality 75 im.jpg)
t_vips=$(best_of vipsthumbnail photo.heic -s 100x100 -o vips.jpg[Q=75])
"$CLI" "${thumbnails[@]}" --set OBJTYPE=heic heic_whole >/dev/null 2>&1
from_item=$(find heic_one -name '*.jpg' | head -1)
from_whole=$(find heic_whole -name '*.jpg' | head -1)
psnr=$(compare -metric PSNR "$from_item" "$from_whole" null: 2>&1 || true)
echo
echo "HEIC 4032x3024 with a 320x240 thumbnail item to a 100x100 thumbnail (best of $ROUNDS):"
printf '  %-38s %6.3f s\n' "veldrin-cli" "$t_cli" "heif-convert (whole picture to JPEG)" "$t_convert" \
    "ImageMagick convert -thumbnail" "$t_im" "vipsthumbnail" "$t_vips"
echo "  heif-convert / veldrin-cli: $(ratio "$t_convert" "$t_cli") x (goal: at least 10)"
echo "  thumbnail from the item against one from the whole picture: PSNR $psnr dB"

# --- converting HEIC photographs -----------------------------------------------------------------
mkdir conv
for i in 1 2 3 4 5 6; do cp photo.heic "conv/IMG_000$i.heic"; done
PREP=(sh -c 'rm -f conv/*.jpg conv/*.html')
t_cli=$(best_of "$CLI" --quiet --overwrite --ini bench.ini --set OBJTYPE=heic --set OUTHTMLTYPE=0 \
    --set JPEGCOMP=90 --convert-heic conv)
kb_cli=$(cat rss)
t_one=$(best_of sh -c 'for f in conv/*.heic; do heif-convert -q 90 "$f" "$f.jpg" >/dev/null || exit 1; done')
kb_conv=$(cat rss)
t_two=$(best_of sh -c 'ls conv/*.heic | xargs -P 2 -I{} heif-convert -q 90 {} {}.jpg >/dev/null')
PREP=(true)
best=$(awk -v a="$t_one" -v b="$t_two" 'BEGIN { print (a < b ? a : b) }')
echo
echo "Converting 6 HEIC photographs to JPEG at quality 90 (best of $ROUNDS):"
printf '  %-38s %6.2f s  %5s MB peak\n' "veldrin-cli --convert-heic" "$t_cli" "$(mb "$kb_cli")" \
    "heif-convert, one after another" "$t_one" "$(mb "$kb_conv")"
printf '  %-38s %6.2f s\n' "heif-convert, two at a time" "$t_two"
echo "  veldrin-cli / the faster heif-convert: $(ratio "$t_cli" "$best") x (goal: at most 1.1)"

# --- a WebP's thumbnail --------------------------------------------------------------------------
one_folder webp_one photo.webp IMG_0001.webp
PREP=(sh -c 'rm -f webp_one/*.jpg')
t_cli=$(best_of "$CLI" "${thumbnails[@]}" --set OBJTYPE=webp webp_one)
PREP=(true)
t_dwebp=$(best_of dwebp -quiet -scale 100 75 photo.webp -o dwebp.png)
echo
echo "WebP 4000x3000 to a 100x100 thumbnail (best of $ROUNDS):"
printf '  %-38s %6.3f s\n' "veldrin-cli" "$t_cli" "dwebp -scale 100 75" "$t_dwebp"
echo "  veldrin-cli / dwebp: $(ratio "$t_cli" "$t_dwebp") x (goal: at most 1.0)"

# --- measuring 10,000 files ----------------------------------------------------------------------
echo
echo "Measuring 10,000 files in 100 folders (a list with exact sizes, no thumbnails; best of $ROUNDS):"
for kind in jpg heic avif webp tif; do
    for d in $(seq -w 1 100); do
        mkdir -p "many_$kind/d$d"
        for i in $(seq -w 1 100); do cp small.$kind "many_$kind/d$d/P$i.$kind"; done
    done
    find "many_$kind" -type f -print0 | xargs -0 cat >/dev/null
    t=$(best_of "$CLI" --quiet --overwrite --ini bench.ini --set OUTHTMLTYPE=1 --set TRUERATIO=1 --set SUBFS=1 \
        --set OBJTYPE=$kind "many_$kind")
    [ "$kind" = jpg ] && t_jpg=$t
    printf '  %-6s %6.3f s  %5.2f x the JPEGs (goal: at most 2)\n' "$kind" "$t" "$(ratio "$t" "$t_jpg")"
    rm -rf "many_$kind"
done

# --- peak memory over 50 photographs -------------------------------------------------------------
echo
echo "Peak memory of a thumbnail run over 50 photographs (two workers, one round):"
ROUNDS=1
for kind in jpg heic whole.heic webp tif; do
    src=photo.$kind ext=$kind
    [ "$kind" = whole.heic ] && src=whole.heic ext=heic
    rm -rf fifty && mkdir fifty
    for i in $(seq -w 1 50); do cp "$src" "fifty/IMG_00$i.$ext"; done
    t=$(best_of env VELDRIN_WORKERS=2 "$CLI" "${thumbnails[@]}" --set OBJTYPE=$ext fifty)
    kb=$(cat rss)
    [ "$kind" = jpg ] && kb_jpg=$kb
    label=$kind
    [ "$kind" = heic ] && label="heic (thumbnail item)"
    [ "$kind" = whole.heic ] && label="heic (no thumbnail item)"
    printf '  %-26s %6.1f s  %5s MB peak  %5.2f x the JPEG run (goal: at most 2)\n' "$label" "$t" "$(mb "$kb")" \
        "$(ratio "$kb" "$kb_jpg")"
done
