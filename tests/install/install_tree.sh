#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary DESTDIR and runs the installed programs from there as a packaged
# program runs: as root and as the user nobody (65534), each with a home of its own (not root: the
# current user alone). Neither may change the installation; each keeps its settings in its own
# $XDG_CONFIG_HOME, writes OUTFOLDER lists into its $XDG_DATA_HOME/veldrin/, and the window opens on
# the user's pictures folder, else the home folder. The window runs on a private Xvfb.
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
    share/bash-completion/completions/veldrin-cli share/doc/veldrin/README.md share/doc/veldrin/copyright \
    share/doc/veldrin/changelog.gz share/doc/veldrin/samples/landscape.jpg \
    share/doc/veldrin/docs/screenshots/main-default.png; do
    [ -f "$root/usr/$f" ] || fail "not installed: /usr/$f"
done
ls "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null || fail "no metainfo installed"
[ -e "$root/usr/bin/SaveJPG.DLL" ] && fail "a JPEG module sits beside the installed programs"
gzip -dc "$root/usr/share/man/man1/veldrin-cli.1.gz" | grep -q '^\.I /usr/lib/veldrin/SaveJPG.DLL$' ||
    fail "the manual page does not name the installed module's path"

# The installation as a listing of every entry's type, mode and owner and every file's checksum.
snapshot() {
    cd "$root" && find . -printf '%y %m %U:%G %p\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
}
before=$(snapshot)

Xvfb -displayfd 3 -ac -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
display=:$(cat "$tmp/display")
[ "$display" != : ] || fail "Xvfb did not start"

# User n: the first is root (or the current user) and relies on the XDG defaults below its home; the
# second, nobody, names its folders. Only the first has a pictures folder.
users=("$(id -u)")
[ "${users[0]}" -eq 0 ] && users+=(65534)
home_of() { echo "$tmp/home$1"; }
config_of() { if [ "$1" -eq 0 ]; then echo "$(home_of "$1")/.config"; else echo "$(home_of "$1")/conf"; fi; }
data_of() { if [ "$1" -eq 0 ]; then echo "$(home_of "$1")/.local/share"; else echo "$(home_of "$1")/data"; fi; }
as() { # as N PROGRAM ARGS...: runs the program as user N in a clean environment of that user's
    local n=$1 uid=${users[$1]}
    shift
    local vars=(PATH=/usr/bin:/bin LC_ALL=C.UTF-8 HOME="$(home_of "$n")" DISPLAY="$display")
    [ "$n" -eq 0 ] || vars+=(XDG_CONFIG_HOME="$(config_of "$n")" XDG_DATA_HOME="$(data_of "$n")")
    local switch=()
    [ "$uid" -eq "$(id -u)" ] || switch=(setpriv --reuid="$uid" --regid="$uid" --clear-groups)
    env -i "${vars[@]}" "${switch[@]}" "$@"
}
x() { DISPLAY=$display xdotool "$@"; }

for n in "${!users[@]}"; do
    home=$(home_of "$n")
    mkdir -p "$home"
    [ "$n" -eq 0 ] && mkdir "$home/Pictures"
    cp -r "$samples" "$home/pics"
    chown -R "${users[$n]}:${users[$n]}" "$home"
    ini=$(config_of "$n")/veldrin/veldrin.ini

    # The window, closed with its exit button (Alt+X), stores its settings; without a settings file
    # it opened on the user's pictures folder, else the home folder. The key is pressed until the
    # window has taken it: it types nothing into a box.
    as "$n" "$root/usr/bin/veldrin" >"$tmp/window.log" 2>&1 &
    window=$!
    id=$(x search --sync --onlyvisible --name '^VELDRIN$' | head -n 1)
    for _ in $(seq 30); do
        x windowfocus "$id" key --clearmodifiers alt+x 2>/dev/null || true
        sleep 1
        kill -0 "$window" 2>/dev/null || break
    done
    kill -0 "$window" 2>/dev/null && { kill "$window"; fail "user $n: the window did not close"; }
    wait "$window" || { cat "$tmp/window.log"; fail "user $n: veldrin failed"; }
    want=$home/
    [ "$n" -eq 0 ] && want=$home/Pictures/
    grep -qx "FOLDER=$want"$'\r' "$ini" || { cat "$ini"; fail "user $n: the window did not start on $want"; }

    # A run that stores its settings, then one that takes its folder from them and writes the list
    # into the user's data folder.
    as "$n" "$root/usr/bin/veldrin-cli" --set OUTHTMLTYPE=1 --set TRUERATIO=1 --set CREATESPIC=1 --set SUBFS=1 \
        --set "HTMLTITLE=user $n" --thumbnails=overwrite --save "$home/pics" >"$tmp/out" 2>&1 ||
        { cat "$tmp/out"; fail "user $n: veldrin-cli failed"; }
    grep -q 'SaveJPG' "$tmp/out" && { cat "$tmp/out"; fail "the installed program did not find its module"; }
    thumbs=$(find "$home/pics" -name 'tm_*.jpg' | wc -l)
    [ "$thumbs" -ge 10 ] || fail "user $n: only $thumbs thumbnails written"
    grep -q 'tm_landscape\.jpg' "$home/pics/list.html" || fail "user $n: the catalogue does not show the thumbnails"
    file -b "$home/pics/tm_landscape.jpg" | grep -q '^JPEG' || fail "tm_landscape.jpg is not a JPEG"
    [ "$(grep -c '^[A-Z_0-9]*=' "$ini")" -eq 34 ] || fail "user $n: the settings file does not hold the 34 keys"
    as "$n" "$root/usr/bin/veldrin-cli" --set OUTFOLDER=1 --quiet >"$tmp/out" 2>&1 ||
        { cat "$tmp/out"; fail "user $n: the run into the data folder failed"; }
    list=$(data_of "$n")/veldrin/list.html
    [ -f "$list" ] || fail "user $n: OUTFOLDER did not write $list"
    grep -q "file://$home/pics/landscape\.jpg" "$list" || fail "user $n: $list is not the list of the stored folder"
done

[ "$(snapshot)" = "$before" ] || { diff <(echo "$before") <(snapshot) >&2; fail "the runs changed the installation"; }
for n in "${!users[@]}"; do
    grep -qx "HTMLTITLE=user $n"$'\r' "$(config_of "$n")/veldrin/veldrin.ini" ||
        fail "user $n: the settings of another user"
done

# Installed for one user below the home folder, by that user: the same places.
n=$((${#users[@]} - 1))
home=$(home_of "$n")
cmake --install "$build" --prefix "$home/.local" >/dev/null
chown -R "${users[$n]}:${users[$n]}" "$home/.local"
rm -rf "$(config_of "$n")"
as "$n" "$home/.local/bin/veldrin-cli" --set "HTMLTITLE=own prefix" --save --overwrite "$home/pics" >"$tmp/out" 2>&1 ||
    { cat "$tmp/out"; fail "user $n: veldrin-cli installed below the home folder failed"; }
grep -qx "HTMLTITLE=own prefix"$'\r' "$(config_of "$n")/veldrin/veldrin.ini" ||
    fail "an installation below the home folder did not keep its settings in \$XDG_CONFIG_HOME"
[ -e "$home/.local/bin/veldrin.ini" ] && fail "settings written beside the program installed below the home folder"

# Without the module in lib/veldrin the same run must say so and write no thumbnails: the
# checks above really saw the installed module at work.
mv "$root/usr/lib/veldrin/SaveJPG.DLL" "$tmp/SaveJPG.DLL"
find "$(home_of 0)/pics" -name 'tm_*.jpg' -delete
as 0 "$root/usr/bin/veldrin-cli" --set CREATESPIC=1 --overwrite "$(home_of 0)/pics" >"$tmp/out" 2>&1 ||
    { cat "$tmp/out"; fail "veldrin-cli failed without its module"; }
grep -q 'SaveJPG.DLL' "$tmp/out" || fail "a missing module went unreported"
grep -q "/usr/lib/veldrin/" "$tmp/out" || fail "the warning does not name the installed system folder"
[ -z "$(find "$(home_of 0)/pics" -name 'tm_*.jpg')" ] || fail "thumbnails written without the module"
echo "installed layout: ${#users[@]} users, the installation unchanged, settings and lists in each user's folders"
