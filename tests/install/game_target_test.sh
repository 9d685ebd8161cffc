#!/usr/bin/env bash
# Builds the game's target alone, as tools/play does, with the icon it installs gone, and installs:
# the target brings the icon back and the install finds everything.
# Usage: game_target_test.sh BUILD_DIR ICON_PNG
set -euo pipefail
build=$1 icon=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "game target test: $*" >&2
    exit 1
}
rm -f "$icon"
cmake --build "$build" --target fairytale >"$work/build.txt" 2>&1 || fail "the build failed: $(tail -5 "$work/build.txt")"
[ -f "$icon" ] || fail "building the game alone did not draw $icon"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.txt" 2>&1 ||
    fail "cmake --install after building the game alone failed: $(tail -5 "$work/install.txt")"
[ -f "$work/prefix/share/icons/hicolor/256x256/apps/fairytale.png" ] || fail "the install has no 256 px icon"
echo "game target test: the game's target brings what its install needs"
