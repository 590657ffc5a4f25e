#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Photographs the desktop program for the README: the real veldrin on a virtual X server (not the
# offscreen platform), driven with xdotool, each window grabbed into docs/screenshots/; then the
# whole screen of a laptop (1366x768 at 100 % and 125 %) and of a small screen (800x600), in
# Japanese and in English.
# Usage: scripts/screenshots.sh BUILD_DIR
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-build}" && pwd)"
if [ "${VELDRIN_SHOTS_X:-}" != 1 ]; then
    "$repo/scripts/install-deps.sh" screenshots
    export VELDRIN_SHOTS_X=1
    xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" windows
    for screen in 1366x768 800x600; do
        xvfb-run -a -s "-screen 0 ${screen}x24" "$0" "$build" "$screen"
    done
    exit 0
fi
mode=${2:-windows}

out="$repo/docs/screenshots"
grab="$build/tools/grab_window"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$out"
cp -R "$repo/samples" "$work/写真"

# start NAME INI_LINES...: the program in a program folder of its own with these settings, in the
# locale shot_lang (Japanese unless set) and at the scale of QT_SCALE_FACTOR if set; sets wid.
start() {
    local dir="$work/$1"
    shift
    mkdir -p "$dir"
    cp "$build/bin/veldrin" "$build/bin/SaveJPG.DLL" "$dir/"
    cp -R "$build/bin/translations" "$dir/"
    printf '%s\r\n' '[VELDRIN]' "FOLDER=$work/写真/" 'BGCOLOR1=3412' "$@" |
        iconv -f UTF-8 -t SHIFT_JIS >"$dir/veldrin.ini"
    (cd "$dir" && exec env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="${shot_lang:-ja_JP.UTF-8}" ./veldrin) >"$dir/log" 2>&1 &
    pid=$!
    await '^VELDRIN$'
    wid=$id
    xdotool windowfocus --sync "$wid"
}

stop() {
    kill "$pid" && wait "$pid" 2>/dev/null || true
    pid=""
}

# await TITLE_REGEX: waits up to 20 s for a window of that title to show; sets id. The title is
# read as the window's UTF-8 name: the plain name of a Japanese title is not matched reliably.
await() {
    id=""
    for _ in $(seq 100); do
        for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            if [[ "$(xdotool getwindowname "$w")" =~ $1 ]]; then
                id=$w
                break 2
            fi
        done
        sleep 0.2
    done
    [ -n "$id" ] || { echo "no window titled $1 appeared" >&2; exit 1; }
    sleep 1
}

# shot FILE TITLE_REGEX: waits for the window of that title and grabs it.
shot() {
    await "$2"
    "$grab" grab "$id" "$out/$1"
    echo "wrote docs/screenshots/$1"
}

thumbnails=('OUTHTMLTYPE=1' 'USETABLE=1' 'TRUERATIO=1' 'CREATESPIC=1' 'FILESTATUS_ATTR=1111111' 'SUBFS=1')

if [ "$mode" != windows ]; then
    # The whole screen, window and all: every control reachable, the buttons in view.
    scales=(100)
    [ "$mode" = 1366x768 ] && scales=(100 125)
    for language in ja en; do
        for scale in "${scales[@]}"; do
            name="screen-$mode-$scale-$language"
            shot_lang=$([ $language = ja ] && echo ja_JP.UTF-8 || echo en_US.UTF-8) \
                QT_SCALE_FACTOR=$(awk "BEGIN { print $scale / 100 }") start "$name" "${thumbnails[@]}"
            "$grab" grab 0 "$out/$name.png"
            echo "wrote docs/screenshots/$name.png"
            stop
        done
    done
    exit 0
fi

start default
shot main-default.png '^VELDRIN$'
stop

start thumbnails "${thumbnails[@]}"
shot main-thumbnails.png '^VELDRIN$'

# The dialogs, opened as a user opens them: the file menu, a click on a colour swatch, the help menu.
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key o
await 'フォルダ選択'
xdotool mousemove --window "$id" 60 85 click 1 # the second file of the list, for its preview
shot folder-select.png 'フォルダ選択'
xdotool key Escape
sleep 0.5

read -r x y < <("$grab" find "$wid" 540D00)
xdotool mousemove --window "$wid" "$x" "$y" click 1
shot color-select.png '色の設定'
xdotool key Escape
sleep 0.5

xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers alt+h
sleep 0.5
xdotool key a
shot version.png 'バージョン情報'
xdotool key Return
stop
