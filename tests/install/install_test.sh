#!/usr/bin/env bash
# Installs the game into a temporary prefix and plays the installed copy, started by its desktop
# entry's command from another working folder, to the main menu with a screenshot. Checks the
# desktop entry and the metainfo with their validators when those are installed, and that a copy
# of the executable with no asset folder beside it stops with an error naming where it looked.
# Usage: install_test.sh BUILD_DIR VERSION PACKAGE_ID
set -euo pipefail
build=$1 version=$2 package_id=$3
work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
    echo "install test: $*" >&2
    exit 1
}

# Width and height from a PNG's header; fails on anything that is not a PNG.
png_size() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$1 is not a PNG"
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

cmake --install "$build" --prefix "$prefix" >"$work/install.txt" || fail "cmake --install failed: $(cat "$work/install.txt")"
desktop=$prefix/share/applications/fairytale.desktop
metainfo=$prefix/share/metainfo/$package_id.metainfo.xml
for f in bin/fairytale share/fairytale/stages/MainScene.json share/fairytale/resources/Canvas.json \
         share/fairytale/sprites/icon.svg share/icons/hicolor/scalable/apps/fairytale.svg \
         share/icons/hicolor/256x256/apps/fairytale.png; do
    [ -f "$prefix/$f" ] || fail "the install has no $f"
done
[ -f "$desktop" ] || fail "the install has no desktop entry"
[ -f "$metainfo" ] || fail "the install has no metainfo $package_id.metainfo.xml"
[ -x "$prefix/bin/fairytale" ] || fail "bin/fairytale is not executable"
[ "$(png_size "$prefix/share/icons/hicolor/256x256/apps/fairytale.png")" = "256x256" ] ||
    fail "the hicolor 256x256 icon is $(png_size "$prefix/share/icons/hicolor/256x256/apps/fairytale.png")"
grep -qx "Icon=fairytale" "$desktop" || fail "the desktop entry does not name the fairytale icon"
grep -qx "Categories=Game;KidsGame;Education;" "$desktop" || fail "the desktop entry's categories are wrong"
grep -q "<launchable type=\"desktop-id\">fairytale.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch fairytale.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
else
    echo "install test: desktop-file-validate is not installed; the desktop entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
else
    echo "install test: appstreamcli is not installed; the metainfo is not validated"
fi

# The desktop entry's own command, found on PATH as a desktop would, from a folder of its own.
command=$(sed -n 's/^Exec=//p' "$desktop" | head -n 1)
[ "$command" = "fairytale" ] || fail "the desktop entry runs \"$command\", not the installed game"
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
cd "$elsewhere"
[ "$(PATH="$prefix/bin:$PATH" $command --version)" = "fairytale $version" ] ||
    fail "the installed game does not report version $version"
cat >play.txt <<'EOF'
expect-stage Intro
wait 5
expect-stage MainScene
expect-active Canvas/Content/Logo
screenshot menu.png
quit
EOF
PATH="$prefix/bin:$PATH" $command --headless --size 800x600 --seed 1 --prefs "$work/prefs.json" \
    --log "$work/log.txt" --script play.txt || fail "the installed game did not reach the main menu: $(cat "$work/log.txt")"
[ -f menu.png ] || fail "no screenshot in the working folder"
[ "$(png_size menu.png)" = "800x600" ] || fail "the screenshot is $(png_size menu.png), not 800x600"

# A lone copy of the executable, with no asset folder beside it, says where it looked.
mkdir -p "$work/lonely/bin"
cp "$prefix/bin/fairytale" "$work/lonely/bin/"
status=0
"$work/lonely/bin/fairytale" --headless --frames 1 --prefs "$work/prefs.json" 2>"$work/lonely.txt" || status=$?
[ "$status" -eq 1 ] || fail "without assets the game exited with $status, not 1"
grep -q "No asset folder found: looked in \"$work/lonely/share/fairytale\"" "$work/lonely.txt" ||
    fail "without assets the error does not name where it looked: $(cat "$work/lonely.txt")"
echo "install test: installed into $prefix and played from $elsewhere"
