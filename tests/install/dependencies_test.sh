#!/usr/bin/env bash
# Every shared library the executable links directly comes from a package in the run-time list
# (the Debian package's dependencies), so the package installs everything the game needs.
# Usage: dependencies_test.sh EXECUTABLE RUN_PACKAGES_FILE
set -euo pipefail
exe=$1 list=$2
mapfile -t allowed < <(grep -E '^[a-z0-9]' "$list")
missing=()
while read -r soname; do
    path=$(ldd "$exe" | awk -v lib="$soname" '$1 == lib { print $3 }')
    [ -n "$path" ] || { echo "dependencies test: $soname is not found on this machine" >&2; exit 1; }
    owner=""
    for candidate in "$path" "/usr$path" "$(readlink -f "$path")" "$(readlink -f "$path" | sed 's|^/usr||')"; do
        owner=$(dpkg -S "$candidate" 2>/dev/null | sed -n '1s/:.*//p') && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || { echo "dependencies test: no Debian package owns $path ($soname)" >&2; exit 1; }
    printf '%s\n' "${allowed[@]}" | grep -qx "$owner" || missing+=("$owner (for $soname)")
done < <(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if [ ${#missing[@]} -gt 0 ]; then
    echo "dependencies test: $list lacks ${missing[*]}" >&2
    exit 1
fi
echo "dependencies test: every library of $exe comes from $list"
