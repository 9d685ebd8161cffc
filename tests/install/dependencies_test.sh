#!/usr/bin/env bash
# Every shared library the executable links directly comes from a package in the run-time list
# (the Debian package's dependencies), so the package installs everything the game needs.
# Usage: dependencies_test.sh EXECUTABLE RUN_PACKAGES_FILE
set -euo pipefail
exe=$1 list=$2
declare -A allowed owner_of
while read -r package; do allowed[$package]=1; done < <(grep -E '^[a-z0-9]' "$list")
linked=$(ldd "$exe")
mapfile -t needed < <(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ ${#needed[@]} -gt 0 ] || { echo "dependencies test: $exe links no shared library?" >&2; exit 1; }
# Each library under every name dpkg may know it by (merged /usr, resolved links), asked at once.
declare -A path_of
candidates=()
for soname in "${needed[@]}"; do
    path=$(awk -v lib="$soname" '$1 == lib { print $3 }' <<<"$linked")
    [ -n "$path" ] || { echo "dependencies test: $soname is not found on this machine" >&2; exit 1; }
    path_of[$soname]=$path
    real=$(readlink -f "$path")
    candidates+=("$path" "/usr$path" "$real" "${real#/usr}")
done
while IFS= read -r line; do
    owner_of[${line#*: }]=${line%%:*}
done < <(dpkg -S "${candidates[@]}" 2>/dev/null || true)
missing=()
for soname in "${needed[@]}"; do
    path=${path_of[$soname]}
    real=$(readlink -f "$path")
    owner=""
    for candidate in "$path" "/usr$path" "$real" "${real#/usr}"; do
        owner=${owner_of[$candidate]:-}
        [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || { echo "dependencies test: no Debian package owns $path ($soname)" >&2; exit 1; }
    [ -n "${allowed[$owner]:-}" ] || missing+=("$owner (for $soname)")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "dependencies test: $list lacks ${missing[*]}" >&2
    exit 1
fi
echo "dependencies test: every library of $exe comes from $list"
