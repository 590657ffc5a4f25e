#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts the licence line "SPDX-License-Identifier: MIT" at the top of every source file under src/,
# tests/, tools/, bench/ and scripts/ that lacks it, in the file's own comment style (after a "#!"
# line or an XML declaration). With --check it changes nothing, lists the files without it and fails if
# there are any. Run it after adding files.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
tag="SPDX-License-Identifier: MIT"

line_for() { # line_for FILE: the licence line in FILE's comment style, or nothing for data
    case $1 in
        *.cpp | *.h) echo "// $tag" ;;
        *.sh | *.py | *.cmake | */CMakeLists.txt) echo "# $tag" ;;
        *.ui) echo "<!-- $tag -->" ;;
    esac
}

missing=()
while IFS= read -r -d '' file; do
    line=$(line_for "$file")
    [ -n "$line" ] || continue
    head -n 3 "$file" | grep -qF "$tag" && continue
    missing+=("$file")
    [ $check -eq 1 ] && continue
    first=$(head -n 1 "$file")
    tmp=$(mktemp)
    if [[ $first == '#!'* || $first == '<?xml'* ]]; then
        { printf '%s\n%s\n' "$first" "$line"; tail -n +2 "$file"; } >"$tmp"
    elif [[ $line == //* ]]; then
        { printf '%s\n\n' "$line"; cat "$file"; } >"$tmp"
    else
        { printf '%s\n' "$line"; cat "$file"; } >"$tmp"
    fi
    # Keeps the file's mode (a script stays executable).
    cat "$tmp" >"$file"
    rm -f "$tmp"
done < <(find src tests tools bench scripts -path tests/fuzz/seeds -prune -o -type f -print0 | sort -z)

if [ $check -eq 1 ]; then
    if [ ${#missing[@]} -gt 0 ]; then
        printf 'no licence line: %s\n' "${missing[@]}" >&2
        echo "run scripts/spdx-headers.sh to add it" >&2
        exit 1
    fi
    echo "every source file names its licence"
else
    echo "licence line added to ${#missing[@]} files"
fi
