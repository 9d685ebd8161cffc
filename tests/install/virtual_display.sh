# Sourced by the tests that play the game in a window: a virtual display of our own with a window
# manager, as on a desktop. Expects `test_name`; gives a scratch folder `work`, `fail MESSAGE`
# (with the end of the game's log) and a clean-up on exit of the game (`game`), the window manager
# and the display. Exits 77 (skipped) when a tool is missing.
for tool in Xvfb openbox xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "$(basename "$0"): $tool is not installed; skipped"; exit 77; }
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
    echo "$test_name: $*" >&2
    [ -f "$work/log.txt" ] && sed 's/^/  log: /' "$work/log.txt" | tail -40 >&2
    exit 1
}
start_virtual_display() { # WIDTHxHEIGHT
    # Xvfb picks a free number and writes it to the descriptor.
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp >"$work/xvfb.txt" 2>&1 &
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
}
# The game's window: the renderer may replace the first window with one of its own, so it is the
# one that carries the icon, which is set once the renderer is there. Sets `window`.
find_game_window() {
    window=""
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
# Helpers of the plays in that window (the game's pid in `game`, its log in $work/log.txt, its
# window from find_game_window).
wait_log() { # TEXT [SECONDS]: until the log has a line holding TEXT
    for _ in $(seq $((${2:-10} * 10))); do
        grep -F -- "$1" "$work/log.txt" >/dev/null 2>&1 && return 0
        kill -0 "$game" 2>/dev/null || fail "the game ended while waiting for \"$1\": $(cat "$work/stderr.txt")"
        sleep 0.1
    done
    fail "no log line \"$1\" within ${2:-10} s"
}
click() { # X Y: window coordinates, y down from the top
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
}
press_and_move() { # X Y TO_X TO_Y [STEP_SECONDS]: pressed at X Y, moved to TO in ten steps; the button stays down
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    for i in 1 2 3 4 5 6 7 8 9 10; do
        sleep "${5:-0.05}"
        xdotool mousemove --window "$window" $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10))
    done
}
