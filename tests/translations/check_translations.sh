#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails while a translation file has an unfinished or vanished entry, or while lupdate over the
# sources would change it: a text added, changed or removed in the code without its translation.
# usage: check_translations.sh LUPDATE SOURCE_TS_DIR LST_DIR LUPDATE_OPTIONS...
set -euo pipefail
lupdate=$1 ts_dir=$2 lst_dir=$3
shift 3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for lang in en ja; do
    ts=$ts_dir/veldrin_$lang.ts
    if grep -q 'type="\(unfinished\|vanished\|obsolete\)"' "$ts"; then
        echo "FAIL: veldrin_$lang.ts has entries without a finished translation:"
        grep -B2 'type="\(unfinished\|vanished\|obsolete\)"' "$ts" | grep '<source>'
        status=1
    fi
    cp "$ts" "$tmp/"
    "$lupdate" "@$lst_dir/veldrin_$lang.lst" "$@" -ts "$tmp/veldrin_$lang.ts" >/dev/null
    if ! diff -u "$ts" "$tmp/veldrin_$lang.ts"; then
        echo "FAIL: the sources have texts that veldrin_$lang.ts lacks, or it keeps texts they lost;"
        echo "      build the target update_translations and translate what it marks unfinished."
        status=1
    fi
done
[ $status -eq 0 ] && echo "veldrin_en.ts and veldrin_ja.ts: complete and up to date with the sources"
exit $status
