#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary DESTDIR and runs the installed programs from there as a packaged
# program runs: as root and as the user nobody, each with a home of its own (not root: the current
# user alone). Neither may change the installation; each keeps its settings in its $XDG_CONFIG_HOME,
# writes OUTFOLDER lists into its $XDG_DATA_HOME/veldrin/, and the window (on a private Xvfb) starts
# on the user's pictures folder, else the home folder.
# usage: install_tree.sh BUILD_DIR SAMPLES_DIR
set -euo pipefail
build=$1 samples=$2
tmp=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server"; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
fail() { echo "FAIL: $*" >&2; exit 1; }

root=$tmp/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
for f in bin/veldrin bin/veldrin-cli lib/veldrin/SaveJPG.DLL share/applications/veldrin.desktop \
    share/icons/hicolor/scalable/apps/veldrin.svg share/man/man1/veldrin.1.gz share/man/man1/veldrin-cli.1.gz \
    share/man/ja/man1/veldrin.1.gz share/man/ja/man1/veldrin-cli.1.gz \
    share/veldrin/translations/veldrin_en.qm share/veldrin/translations/veldrin_ja.qm \
    share/bash-completion/completions/veldrin-cli share/doc/veldrin/README.md share/doc/veldrin/copyright \
    share/doc/veldrin/changelog.gz share/doc/veldrin/samples/landscape.jpg \
    share/doc/veldrin/docs/screenshots/main-default.png; do
    [ -f "$root/usr/$f" ] || fail "not installed: /usr/$f"
done
ls "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null || fail "no metainfo installed"
[ -e "$root/usr/bin/SaveJPG.DLL" ] && fail "a JPEG module sits beside the installed programs"
gzip -dc "$root/usr/share/man/man1/veldrin-cli.1.gz" | grep -q '^\.I /usr/lib/veldrin/SaveJPG.DLL$' ||
    fail "the manual page does not name the installed module's path"

# The installed programs find their translations from their own folder. (The whole help first: a
# reader that stops at the first match would end the writer with SIGPIPE.)
help=$(env -i PATH=/usr/bin:/bin LANG=ja_JP.UTF-8 "$root/usr/bin/veldrin-cli" --help)
grep -q 'このヘルプを表示します' <<<"$help" ||
    fail "the installed veldrin-cli does not find its Japanese translation"

# The installation with every entry's type, mode, owner and checksum, to compare after the runs.
snapshot() { (cd "$root" && find . -printf '%y %m %U:%G %p\n' | sort && find . -type f -exec sha256sum {} + | sort); }
before=$(snapshot)
Xvfb -displayfd 3 -ac -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$tmp/display")

# Root (or the current user) takes the XDG defaults and has a pictures folder named in user-dirs.dirs;
# nobody names its XDG folders and has no pictures folder.
users=("$(id -u)")
[ "${users[0]}" -eq 0 ] && users+=(65534)
config=("$tmp/home0/.config" "$tmp/home1/conf") data=("$tmp/home0/.local/share" "$tmp/home1/data")
# A sanitizer build's leak check would report what the desktop bus library keeps until the end.
echo 'leak:libdbus-1.so' >"$tmp/leaks.supp"
as() { # as N PROGRAM ARGS...: runs the program as user N in a clean environment of that user's
    local vars=(PATH=/usr/bin:/bin LC_ALL=C.UTF-8 HOME="$tmp/home$1" DISPLAY="$DISPLAY"
        LSAN_OPTIONS=suppressions="$tmp/leaks.supp") switch=()
    [ "$1" -eq 0 ] || vars+=(XDG_CONFIG_HOME="${config[1]}" XDG_DATA_HOME="${data[1]}")
    [ "${users[$1]}" -eq "$(id -u)" ] || switch=(setpriv --reuid="${users[$1]}" --regid="${users[$1]}" --clear-groups)
    env -i "${vars[@]}" "${switch[@]}" "${@:2}"
}

for n in "${!users[@]}"; do
    home=$tmp/home$n want=$tmp/home$n/ ini=${config[$n]}/veldrin/veldrin.ini
    mkdir -p "${config[$n]}" && cp -r "$samples" "$home/pics"
    if [ "$n" -eq 0 ]; then
        want=$home/Bilder/
        mkdir "$want" && echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"${config[0]}/user-dirs.dirs"
    fi
    chown -R "${users[$n]}:${users[$n]}" "$home"

    # The window, closed with its exit button (Alt+X, pressed until the window takes it), stores its
    # settings; without a settings file it started on the pictures folder, else the home folder.
    as "$n" "$root/usr/bin/veldrin" >"$tmp/out" 2>&1 &
    window=$!
    id=$(timeout 60 xdotool search --sync --onlyvisible --name '^VELDRIN$' | head -n 1)
    for _ in $(seq 30); do
        xdotool windowfocus "$id" key --clearmodifiers alt+x 2>/dev/null; sleep 1; kill -0 "$window" 2>/dev/null || break
    done
    kill "$window" 2>/dev/null && fail "user $n: the window did not close"
    wait "$window" || { cat "$tmp/out"; fail "user $n: veldrin failed"; }
    grep -qx "FOLDER=$want"$'\r' "$ini" || fail "user $n: the window did not start on $want"

    # A run that stores its settings in the user's file, then one that takes its folder from there
    # and writes the list into the user's data folder.
    as "$n" "$root/usr/bin/veldrin-cli" --set OUTHTMLTYPE=1 --set TRUERATIO=1 --set CREATESPIC=1 --set SUBFS=1 \
        --set "HTMLTITLE=user $n" --thumbnails=overwrite --save "$home/pics" >"$tmp/out" 2>&1 ||
        { cat "$tmp/out"; fail "user $n: veldrin-cli failed"; }
    grep -q 'SaveJPG' "$tmp/out" && { cat "$tmp/out"; fail "the installed program did not find its module"; }
    thumbs=$(find "$home/pics" -name 'tm_*.jpg' | wc -l)
    [ "$thumbs" -ge 10 ] || fail "only $thumbs thumbnails written"
    grep -q 'tm_landscape\.jpg' "$home/pics/list.html" || fail "the catalogue does not show the thumbnails"
    file -b "$home/pics/tm_landscape.jpg" | grep -q '^JPEG' || fail "tm_landscape.jpg is not a JPEG"
    [ "$(grep -c '^[A-Z_0-9]*=' "$ini")" -eq 34 ] || fail "the settings file does not hold the 34 keys"
    as "$n" "$root/usr/bin/veldrin-cli" --set OUTFOLDER=1 >"$tmp/out" 2>&1 || { cat "$tmp/out"; fail "OUTFOLDER run"; }
    grep -q "file://$home/pics/landscape" "${data[$n]}/veldrin/list.html" || fail "user $n: no list in ${data[$n]}/veldrin/"
done
[ "$(snapshot)" = "$before" ] || { diff <(echo "$before") <(snapshot) >&2; fail "the runs changed the installation"; }
for n in "${!users[@]}"; do
    grep -qx "HTMLTITLE=user $n"$'\r' "${config[$n]}/veldrin/veldrin.ini" || fail "user $n: another user's settings"
done

# Without the module in lib/veldrin the same run must say so and write no thumbnails: the
# checks above really saw the installed module at work.
mv "$root/usr/lib/veldrin/SaveJPG.DLL" "$tmp/SaveJPG.DLL"
find "$tmp/home0/pics" -name 'tm_*.jpg' -delete
as 0 "$root/usr/bin/veldrin-cli" --overwrite "$tmp/home0/pics" >"$tmp/out" 2>&1 || { cat "$tmp/out"; fail "no module"; }
grep -q 'SaveJPG.DLL' "$tmp/out" || fail "a missing module went unreported"
grep -q "/usr/lib/veldrin/" "$tmp/out" || fail "the warning does not name the installed system folder"
[ -z "$(find "$tmp/home0/pics" -name 'tm_*.jpg')" ] || fail "thumbnails written without the module"
echo "installed layout: ${#users[@]} users, the installation unchanged, their things in their own folders"
