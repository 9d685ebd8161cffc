#!/usr/bin/env bash
# The game in a window on a virtual display with a window manager, as on a desktop: the window's title, class and icon; F11 takes it full
# screen and the drawable follows (the screenshot taken on the way out has the screen's size);
# --fullscreen starts it so. Skipped (exit 77) when Xvfb, openbox or xdotool is not installed.
# Usage: window_test.sh EXECUTABLE
set -euo pipefail
exe=$1
for tool in Xvfb openbox xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "window test: $tool is not installed; skipped"; exit 77; }
done
work=$(cd "$(mktemp -d)" && pwd -P)
game=""
xvfb=""
wm=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "window test: $*" >&2
    [ -f "$work/log.txt" ] && sed 's/^/  log: /' "$work/log.txt" >&2
    exit 1
}

# A display of our own: Xvfb picks a free number and writes it to the descriptor.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.txt" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
exec 3>&-
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.txt")"
export DISPLAY=":$(cat "$work/display")"
unset SDL_VIDEODRIVER
export LP_NUM_THREADS=2 # the software GL of the virtual display: a small share of a shared machine
openbox --sm-disable >"$work/wm.txt" 2>&1 &
wm=$!
for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep "window id" >/dev/null && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK | grep "window id" >/dev/null || fail "the window manager did not start: $(cat "$work/wm.txt")"

size_of() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
wait_for_size() { # window, wanted size
    for _ in $(seq 300); do
        [ "$(size_of "$1" 2>/dev/null)" = "$2" ] && return 0
        kill -0 "$game" 2>/dev/null || { wait "$game" && status=0 || status=$?; fail "the game ended (exit $status) while its window was to become $2: $(cat "$work/stderr.txt")"; }
        sleep 0.1
    done
    fail "the window stayed $(size_of "$1"), not $2"
}
press_f11() { # with the pointer over the window, so that it has the keyboard
    xdotool mousemove --window "$window" 20 20
    sleep 0.3
    xdotool key F11
}
start() { # extra options...
    rm -f "$work/shot.png" "$work/log.txt"
    (cd "$work" && exec "$exe" --size 640x360 --seed 1 --prefs "$work/prefs.json" --log "$work/log.txt" \
        --screenshot shot.png "$@" 2>"$work/stderr.txt") &
    game=$!
    window=""
    # The renderer may replace the first window with one of its own; the game's window is the one
    # that carries the icon, which is set once the renderer is there.
    for _ in $(seq 300); do
        for candidate in $(xdotool search --name "^Fairy-tale babies$" 2>/dev/null); do
            xprop -id "$candidate" _NET_WM_ICON 2>/dev/null | grep -F "Icon (128 x 128)" >/dev/null && window=$candidate
        done
        [ -n "$window" ] && break
        kill -0 "$game" 2>/dev/null || fail "the game ended before its window opened: $(cat "$work/stderr.txt")"
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window titled \"Fairy-tale babies\" with the game's 128 px icon"
}
stop() { # the screenshot is taken on the way out
    sleep 1 # the game hears of its new size in its next frame
    kill -TERM "$game"
    local status=0
    wait "$game" || status=$?
    # Stopped by a signal, the game saves, writes its screenshot and exits with 128 + the signal.
    [ "$status" -eq 143 ] || fail "the game exited with $status on SIGTERM, not 143"
    game=""
    [ -f "$work/shot.png" ] || fail "no screenshot on the way out"
}

start
wait_for_size "$window" 640x360
xprop -id "$window" WM_CLASS | grep '"fairytale"' >/dev/null || fail "the window's class is not fairytale"
press_f11
wait_for_size "$window" 1280x800
stop
[ "$(png_size "$work/shot.png")" = "1280x800" ] || fail "after F11 the drawable is $(png_size "$work/shot.png")"

start --fullscreen
wait_for_size "$window" 1280x800
press_f11
wait_for_size "$window" 640x360
stop
[ "$(png_size "$work/shot.png")" = "640x360" ] || fail "back in a window the drawable is $(png_size "$work/shot.png")"
echo "window test: title, icon, F11 and --fullscreen on display $DISPLAY"
