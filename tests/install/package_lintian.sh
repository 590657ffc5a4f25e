#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from the build tree and has lintian judge it, pedantic and info tags
# included: an error fails, and so does any tag about unneeded sections or, for a tree built with
# Debian's hardening flags (not a sanitizer tree), about hardening.
# usage: package_lintian.sh BUILD_DIR HARDENED(ON|OFF)
set -euo pipefail
build=$1 hardened=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -B "$tmp" >cpack.log 2>&1) ||
    { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/veldrin_*.deb)
# dpkg-shlibdeps must have found the libraries the programs and the module really link.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6widgets6 libjpeg62-turbo libgif7 libglib2.0-0 libc6; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
dpkg-deb -c "$deb" | grep ' \./usr/lib/veldrin/SaveJPG\.DLL$' >/dev/null || fail "the module is not in the package"
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic" ] ||
    fail "the package does not recommend a Japanese font: $recommends"
out=$(lintian -I --pedantic --fail-on error --tag-display-limit 0 "$deb" 2>&1) ||
    { printf '%s\n' "$out" >&2; fail "lintian"; }
tags=binary-has-unneeded-section
[ "$hardened" = ON ] && tags+="|hardening-"
if grep -E "^[EWIPX]: veldrin: ($tags)" <<<"$out" >&2; then
    fail "lintian: the binaries lack hardening or keep unneeded sections"
fi
echo "$(basename "$deb"): lintian finds no errors and no tags of $tags"
