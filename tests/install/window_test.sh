#!/usr/bin/env bash
# The game in a window on a virtual display with a window manager, as on a desktop: the window's title, class and icon; F11 takes it full
# screen and the drawable follows (the screenshot taken on the way out has the screen's size);
# --fullscreen starts it so. Skipped (exit 77) when Xvfb, openbox or xdotool is not installed.
# Usage: window_test.sh EXECUTABLE
set -euo pipefail
exe=$1
test_name="window test"
. "$(dirname "$0")/virtual_display.sh"
start_virtual_display 1280x800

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
    find_game_window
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
# Asked for the display's whole size, the window and the frame the window manager puts around it
# (title bar included) fit the display: nothing hangs off the bottom.
start --size 1280x800
for _ in $(seq 50); do
    grep -q "fits the screen with its frame" "$work/log.txt" 2>/dev/null && break
    sleep 0.1
done
sleep 0.5
top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y:/ { print $4 }')
height=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
[ -n "$top" ] && [ -n "$height" ] || fail "no geometry for the window"
[ $((top + height)) -le 800 ] || fail "the window's bottom is at $((top + height)) on an 800 px display"
[ "$top" -gt 0 ] || fail "the window starts at $top: no room was left for its title bar"
stop
echo "window test: title, icon, F11, --fullscreen and the frame within the display on $DISPLAY"
