#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that a purpose needs; does nothing when all are present.
# usage: install-deps.sh [build | package | test | screenshots]   (default: test)
#   build        compiling the programs (make build, make run, make install)
#   package      that, and the tools that make the Debian package
#   test         everything the whole suite uses: the fuzz compiler, Chromium, a virtual X server,
#                the validators, lintian, the encoders that make the HEIF, WebP and TIFF fixtures
#   screenshots  the same
set -euo pipefail
purpose=${1:-test}

build=(build-essential cmake pkg-config qt6-base-dev libjpeg62-turbo-dev libturbojpeg0-dev libpng-dev libgif-dev
    libwebp-dev libtiff-dev libheif-dev zlib1g-dev libglib2.0-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
package=(dpkg-dev file)
test=(ninja-build clang libclang-rt-14-dev chromium fonts-noto-cjk xvfb xdotool
    desktop-file-utils appstream man-db bash-completion lintian time util-linux
    libheif-examples webp libtiff-tools imagemagick)
case $purpose in
    build) packages=("${build[@]}") ;;
    package) packages=("${build[@]}" "${package[@]}") ;;
    test | screenshots) packages=("${build[@]}" "${package[@]}" "${test[@]}") ;;
    *) echo "usage: $0 [build | package | test | screenshots]" >&2; exit 2 ;;
esac

# Building needs tools, not particular packages: where a compiler, CMake and the libraries are
# already there (installed any way at all), nothing is installed and no root is needed.
if [ "$purpose" = build ] && command -v cmake >/dev/null && command -v c++ >/dev/null &&
    command -v pkg-config >/dev/null &&
    pkg-config --exists Qt6Core Qt6Gui Qt6Widgets Qt6Test libjpeg libturbojpeg libpng gio-2.0 zlib \
        libwebp libwebpdemux libtiff-4 libheif &&
    [ -f /usr/include/gif_lib.h ] && [ -x /usr/lib/qt6/bin/lrelease ]; then
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Not root and no sudo: install ${missing[*]} by hand." >&2; exit 1; }
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
