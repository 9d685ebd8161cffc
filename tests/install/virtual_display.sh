# Sourced by the tests that play the game in a window: a virtual display of our own with a window
# manager, as on a desktop. Expects `test_name`; gives a scratch folder `work`, `fail MESSAGE`
# (with the end of the game's log) and a clean-up on exit of the game (`game`), the window manager
# and the display. Exits 77 (skipped) when a tool is missing. Below them: the game started in a
# window and stopped, the mouse's moves, and the way from the main menu into a level, so that a
# play says only what it plays.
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

# The game at `exe` in a 960x540 window: half the reference size, so a window point is half a
# reference point (y down from the top). Seed 1, its own preferences and log in $work; extra
# options follow (`--ads off`, `--stage NAME`, ...). Its home is a folder in $work, so a picture it
# saves stays out of the real one. Sets `game` and `window`; the log starts empty.
start_game() { # extra options...
    rm -f "$work/log.txt"
    log_seen=0
    mkdir -p "$work/home"
    (cd "$work" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
        exec "$exe" --size 960x540 --seed 1 --prefs "$work/prefs.json" --log "$work/log.txt" \
        "$@" 2>"$work/stderr.txt") &
    game=$!
    find_game_window
}
# Stops the game as a desktop does (SIGTERM): it saves and exits with 128 + 15.
stop_game() {
    kill -TERM "$game"
    local status=0
    wait "$game" || status=$?
    game=""
    [ "$status" -eq 143 ] || fail "the game exited with $status on SIGTERM, not 143"
}
# The end of a play: the game stopped, and what was played said.
passed() { # MESSAGE
    stop_game
    echo "$test_name: $1 with the X pointer on display $DISPLAY"
}
wait_next() { # TEXT [SECONDS]: until a log line after the one this last matched holds TEXT
    local line
    for _ in $(seq $((${2:-10} * 10))); do
        line=$(tail -n +$((log_seen + 1)) "$work/log.txt" 2>/dev/null | grep -n -F -m1 -- "$1" | cut -d: -f1 || true)
        if [ -n "$line" ]; then
            log_seen=$((log_seen + line))
            return 0
        fi
        kill -0 "$game" 2>/dev/null || fail "the game ended while waiting for \"$1\": $(cat "$work/stderr.txt")"
        sleep 0.1
    done
    fail "no log line \"$1\" after line $log_seen within ${2:-10} s"
}
wait_count() { # TEXT COUNT [SECONDS]: until the log has COUNT lines holding TEXT
    for _ in $(seq $((${3:-10} * 10))); do
        [ "$(grep -c -F -- "$1" "$work/log.txt" 2>/dev/null || true)" -ge "$2" ] && return 0
        kill -0 "$game" 2>/dev/null || fail "the game ended while waiting for \"$1\": $(cat "$work/stderr.txt")"
        sleep 0.1
    done
    fail "fewer than $2 log lines \"$1\" within ${3:-10} s"
}
to() { xdotool mousemove --window "$window" "$1" "$2"; }
drag_hold() { # X Y TO_X TO_Y SECONDS: pressed at X Y, moved to TO, held there, released
    press_and_move "$1" "$2" "$3" "$4" 0.04
    sleep "$5"
    xdotool mouseup 1
    sleep 0.5
}
rub() { # X Y TO_X TO_Y [MOVES]: pressed at X Y, moved to TO and rubbed to and fro there, released
    press_and_move "$1" "$2" "$3" "$4" 0.04
    for i in $(seq "${5:-80}"); do
        sleep 0.03
        to $(($3 + (i % 2) * 24 - 12)) "$4"
    done
    xdotool mouseup 1
    sleep 0.5
}
# Held on its target until the log says TEXT (the item is done), then let go: no longer than the
# game needs.
drag_until() { # X Y TO_X TO_Y TEXT [SECONDS]
    press_and_move "$1" "$2" "$3" "$4" 0.03
    wait_next "$5" "${6:-10}"
    xdotool mouseup 1
}
# Rubbed to and fro on its target until the log says TEXT.
rub_until() { # X Y TO_X TO_Y TEXT [SECONDS]
    press_and_move "$1" "$2" "$3" "$4" 0.03
    local i=0
    for _ in $(seq $((${6:-10} * 25))); do
        i=$((i + 1))
        to $(($3 + (i % 2) * 24 - 12)) "$4"
        if tail -n +$((log_seen + 1)) "$work/log.txt" | grep -F -- "$5" >/dev/null; then
            wait_next "$5"
            xdotool mouseup 1
            return 0
        fi
        sleep 0.03
    done
    fail "rubbed for ${6:-10} s without the log line \"$5\""
}
# Clicked again every quarter second until the log says TEXT: for a button that comes after a delay
# of the game's, pressed as soon as it is there.
click_until() { # X Y TEXT [SECONDS]
    for _ in $(seq $((${4:-10} * 4))); do
        click "$1" "$2"
        if tail -n +$((log_seen + 1)) "$work/log.txt" | grep -F -- "$3" >/dev/null; then
            wait_next "$3"
            return 0
        fi
        sleep 0.25
    done
    wait_next "$3" 1
}
# The jigsaw pop-up (the playroom's toy box, the learning corner): each of the nine pieces in the
# tray carried over the board slot by slot until it snaps into its own.
play_jigsaw() {
    local piece px py sx sy
    for piece in 1 2 3 4 5 6 7 8 9; do
        px=$((575 + 125 * ((piece - 1) % 3)))
        py=$((150 + 125 * ((piece - 1) / 3)))
        press_and_move $px $py 480 275 0.03
        for sy in 150 275 400; do
            for sx in 155 280 405; do
                to $sx $sy
                sleep 0.12
            done
        done
        xdotool mouseup 1
        sleep 0.6
    done
}
# From the start of the game to a level: the intro, the splash and the main menu's entrance, the
# level's button at X Y on the menu, then the baby on the choosing screen.
open_level() { # X Y [BabyGirl|BabyBoy]
    sleep 5.5
    click "$1" "$2"
    sleep 2.5
    case "${3:-BabyGirl}" in
    BabyGirl) click 670 300 ;; # ChooseBaby: Canvas/Content/BabyGirl
    BabyBoy) click 290 300 ;;  # ChooseBaby: Canvas/Content/BabyBoy
    *) fail "no baby \"$3\" to choose" ;;
    esac
}
