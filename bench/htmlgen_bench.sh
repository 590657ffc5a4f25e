#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Catalogue speed of veldrin-cli over large trees, next to the floor of merely finding every file
# and reading its first 32 bytes.
#
# For each composition of 100,000 tiny but complete pictures (in a temporary folder, removed at the
# end) it times, with a warm page cache and best of ROUNDS:
#   - the floor: a small C program that walks the tree and reads 32 bytes of every file;
#   - veldrin-cli --quiet with thumbnail and link, exact sizes and subfolders (no thumbnail files),
#     with one worker (VELDRIN_WORKERS=1: the run's thread alone) and with two (the next files' facts
#     read on the second core).
# The compositions: mixed (PNG, GIF, BMP and JPEG in turn, 1,000 folders), jpeg and png (one kind
# alone), deep (mixed, three levels of 10 folders) and flat (mixed, one folder of them all). It
# prints each ratio to the floor and the worst over the compositions (goals: at most 2 with two
# workers, 2.5 with one), the peak memory a file, and the system calls per listed file of a
# two-worker run of the first composition (strace -c). MILLION=1 lists 1,000,000 files (mixed).
#
#   bench/htmlgen_bench.sh                     uses build/ (build it first: make build)
#   BUILD=build-x ROUNDS=5 COMPOSITIONS="mixed flat" bench/htmlgen_bench.sh
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$ROOT" && realpath -m "${BUILD:-build}")
ROUNDS=${ROUNDS:-3}
COMPOSITIONS=${COMPOSITIONS:-mixed jpeg png deep flat}
TOTAL=100000
if [ -n "${MILLION:-}" ]; then
    TOTAL=1000000
    COMPOSITIONS=mixed
fi
CLI=$BUILD/bin/veldrin-cli

if [ ! -x "$CLI" ]; then
    echo "$CLI is missing: build first (make build, or BUILD=your-build-dir)" >&2
    exit 1
fi
need=()
[ -x /usr/bin/time ] || need+=(time)
command -v cc >/dev/null || need+=(gcc)
command -v python3 >/dev/null || need+=(python3)
command -v strace >/dev/null || need+=(strace)
# shellcheck source=install_tools.sh
. "$ROOT/bench/install_tools.sh"

WORK=$(mktemp -d /tmp/veldrin-htmlgen-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# --- trees ---------------------------------------------------------------------------------------
make_tree() { # make_tree FOLDER COMPOSITION
    python3 - "$1" "$2" "$TOTAL" <<'EOF'
import base64, os, struct, sys, zlib

tree, composition, total = sys.argv[1], sys.argv[2], int(sys.argv[3])

def png(w, h):
    raw = b''.join(b'\0' + bytes((x * 37 + y * 11) % 256 for x in range(w * 3)) for y in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))

def gif(w, h):
    # One colour, uncompressed LZW codes: a clear code before the code width would grow.
    out = bytearray(b'GIF89a' + struct.pack('<HHBBB', w, h, 0x80, 0, 0) + b'\xff\x80\x00\x00\x40\xff')
    out += b',' + struct.pack('<HHHHB', 0, 0, w, h, 0) + b'\x02'
    codes = [4]
    for i in range(w * h):
        if i and i % 2 == 0:
            codes.append(4)
        codes.append(0)
    codes.append(5)
    bits = nbits = 0
    data = bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += 3
        while nbits >= 8:
            data.append(bits & 0xff)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xff)
    for i in range(0, len(data), 255):
        block = data[i:i + 255]
        out += bytes([len(block)]) + block
    return bytes(out + b'\0;')

def bmp(w, h):
    stride = (w * 3 + 3) & ~3
    pixels = b''.join(bytes((x * 50) % 256 for x in range(w * 3)) + b'\0' * (stride - w * 3) for _ in range(h))
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 14 + len(header) + len(pixels), 0, 0, 54) + header + pixels

# An 8 x 8 baseline JPEG.
jpeg = base64.b64decode(
    '/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDABALDA4MChAODQ4SERATGCgaGBYWGDEjJR0oOjM9PDkzODdASFxOQERXRTc4UG1R'
    'V19iZ2hnPk1xeXBkeFxlZ2P/2wBDARESEhgVGC8aGi9jQjhCY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2Nj'
    'Y2NjY2NjY2NjY2NjY2P/wAARCAAIAAgDASIAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAA'
    'AgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6'
    'Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXG'
    'x8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREA'
    'AgECBAQDBAcFBAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5'
    'OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPE'
    'xcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwCHT/uxf9ezf+ihRRRW0Pjl8v1Ir7R9Ef/Z')

mixed = [('png', [png(4 + s, 3 + s) for s in range(4)]), ('gif', [gif(4 + s, 3 + s) for s in range(4)]),
         ('bmp', [bmp(4 + s, 3 + s) for s in range(4)]), ('jpg', [jpeg])]
kinds = {'jpeg': [('jpg', [jpeg])], 'png': [mixed[0]]}.get(composition, mixed)
per_folder = total if composition == 'flat' else 100
for n in range(total):
    f = n // per_folder
    if composition == 'deep':
        folder = os.path.join(tree, '%02d' % (f // 100), '%02d' % (f // 10 % 10), '%02d' % (f % 10))
    else:
        folder = os.path.join(tree, 'album%04d' % f)
    if n % per_folder == 0:
        os.makedirs(folder)
    ext, variants = kinds[n % len(kinds)]
    with open(os.path.join(folder, 'picture%07d.%s' % (n, ext)), 'wb') as out:
        out.write(variants[(n // len(kinds)) % len(variants)])
EOF
}

# --- the floor -----------------------------------------------------------------------------------
cat >"$WORK/floor.c" <<'EOF'
/* Walks a tree and reads the first 32 bytes of every regular file: the least any catalogue of it
   must do. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long files;

static void walk(const char *path) {
    DIR *dir = opendir(path);
    if (!dir)
        return;
    struct dirent *e;
    char child[4096];
    while ((e = readdir(dir))) {
        if (e->d_name[0] == '.')
            continue;
        snprintf(child, sizeof child, "%s/%s", path, e->d_name);
        if (e->d_type == DT_DIR) {
            walk(child);
        } else if (e->d_type == DT_REG) {
            char head[32];
            int fd = open(child, O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                if (read(fd, head, sizeof head) > 0)
                    files++;
                close(fd);
            }
        }
    }
    closedir(dir);
}

int main(int argc, char **argv) {
    walk(argc > 1 ? argv[1] : ".");
    printf("%ld\n", files);
    return 0;
}
EOF
echo "  (${SECONDS} s)"
cc -O2 -o "$WORK/floor" "$WORK/floor.c"

# Best elapsed seconds of ROUNDS runs of a command. The best run's CPU seconds (user + system) go
# to $WORK/cpu and its peak memory in KB to $WORK/rss: on a shared machine CPU time is the steadier
# measure.
best_of() {
    local best="" e u s m
    for _ in $(seq 1 "$ROUNDS"); do
        /usr/bin/time -f '%e %U %S %M' -o "$WORK/time" "$@" >/dev/null 2>"$WORK/stderr" || {
            echo "failed: $*" >&2
            cat "$WORK/stderr" >&2
            exit 1
        }
        read -r e u s m <"$WORK/time"
        if [ -z "$best" ] || awk -v a="$e" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$e
            awk -v u="$u" -v s="$s" 'BEGIN { printf "%.2f\n", u + s }' >"$WORK/cpu"
            echo "$m" >"$WORK/rss"
        fi
    done
    echo "$best"
}


printf '[VELDRIN]\r\n' >"$WORK/bench.ini"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.01; printf "%.2f", a / b }'; }
larger() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > a ? b : a) }'; }
worst1=0
worst2=0
rows=()
calls=""
for composition in $COMPOSITIONS; do
    TREE=$WORK/$composition
    echo "Generating $TOTAL pictures ($composition)..."
    SECONDS=0
    make_tree "$TREE" "$composition"
    echo "  ${SECONDS} s; warming the page cache"
    found=$("$WORK/floor" "$TREE")
    [ "$found" -eq "$TOTAL" ] || { echo "the floor program found $found files, not $TOTAL" >&2; exit 1; }
    find "$TREE" -type f -print0 | xargs -0 cat >/dev/null

    floor_c=$(best_of "$WORK/floor" "$TREE")
    list_args=(--quiet --overwrite --ini "$WORK/bench.ini" --set OUTHTMLTYPE=1 --set TRUERATIO=1 --set SUBFS=1 "$TREE")
    cli1=$(best_of env VELDRIN_WORKERS=1 "$CLI" "${list_args[@]}")
    cli2=$(best_of env VELDRIN_WORKERS=2 "$CLI" "${list_args[@]}")
    rss=$(cat "$WORK/rss")
    listed=$(grep -o "<IMG " "$TREE/list.html" | wc -l)
    [ "$listed" -eq "$TOTAL" ] || { echo "the list has $listed entries, not $TOTAL" >&2; exit 1; }
    r1=$(ratio "$cli1" "$floor_c")
    r2=$(ratio "$cli2" "$floor_c")
    worst1=$(larger "$worst1" "$r1")
    worst2=$(larger "$worst2" "$r2")
    rows+=("$(printf '%-8s %7ss %8ss %5s %8ss %5s %9s KB %7s' "$composition" "$floor_c" "$cli1" "$r1" "$cli2" "$r2" \
        "$rss" "$(awk -v k="$rss" -v n="$TOTAL" 'BEGIN { printf "%.0f", k * 1024 / n }')")")
    if [ -z "$calls" ]; then
        VELDRIN_WORKERS=2 strace -f -c -o "$WORK/strace" "$CLI" "${list_args[@]}" >/dev/null 2>&1
        per_file() { awk -v n="$TOTAL" -v names="$1" 'BEGIN { split(names, w, ",") } { for (i in w) if ($NF == w[i]) c += ($4 ~ /^[0-9]+$/ ? $4 : $5) } END { printf "%.2f", c / n }' "$WORK/strace"; }
        calls="system calls per listed file ($composition, 2 workers, the whole process): $(per_file openat) open,"
        calls+=" $(per_file read,pread64) read, $(per_file close) close, $(per_file newfstatat,fstat,statx,lstat,stat) stat"
    fi
    rm -rf "$TREE"
done

echo
echo "$TOTAL files, warm cache, best of $ROUNDS (load average: $(cut -d' ' -f1 /proc/loadavg))"
printf '%-8s %8s %9s %5s %9s %5s %12s %7s\n' "" "floor" "1 worker" "x" "2 workers" "x" "peak (2)" "B/file"
printf '%s\n' "${rows[@]}"
echo
echo "worst x the floor: $worst1 with 1 worker (goal: at most 2.5), $worst2 with 2 workers (goal: at most 2)"
echo "$calls"
