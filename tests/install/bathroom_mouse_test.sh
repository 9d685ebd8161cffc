#!/usr/bin/env bash
# The bathroom played with the mouse in a real window on a virtual display, from the main menu to
# the level's end: xdotool moves, presses and releases the X pointer, as a hand on a mouse does.
# The girl is chosen, bathed item by item, a toy chosen in the pop-up, and the next button leads
# on to lunch. Skipped (exit 77) when Xvfb, openbox or xdotool is not installed.
# Usage: bathroom_mouse_test.sh EXECUTABLE
set -euo pipefail
exe=$(realpath "$1")
test_name="bathroom mouse test"
. "$(dirname "$0")/virtual_display.sh"
start_virtual_display 1280x800

# A 960x540 window: half the reference size, so a window point is half a reference point (y down).
(cd "$work" && exec "$exe" --size 960x540 --seed 1 --ads off --prefs "$work/prefs.json" \
    --log "$work/log.txt" 2>"$work/stderr.txt") &
game=$!
find_game_window

to() { xdotool mousemove --window "$window" "$1" "$2"; }
drag_hold() { # X Y TO_X TO_Y SECONDS: pressed at X Y, moved to TO, held there, released
    press_and_move "$1" "$2" "$3" "$4" 0.04
    sleep "$5"
    xdotool mouseup 1
    sleep 0.5
}
rub() { # X Y TO_X TO_Y: pressed at X Y, moved to TO and rubbed to and fro there, released
    press_and_move "$1" "$2" "$3" "$4" 0.04
    for i in $(seq 80); do
        sleep 0.03
        to $(($3 + (i % 2) * 24 - 12)) "$4"
    done
    xdotool mouseup 1
    sleep 0.5
}
body="355 244"
head="355 116"

sleep 5.5 # the intro, the splash and the menu's entrance
click 240 265 # Canvas/Content/LevelButtons/ButtonBathroom
sleep 2.5
click 670 300 # ChooseBaby: Canvas/Content/BabyGirl
wait_log "Set Phase: 0"
sleep 1

# Phase 0: bubble bath, duck, shower, soap (4 s later), sponge.
drag_hold 690 325 242 364 1.2
wait_log "BathroomLevel Action 0 done in phase 0"
drag_hold 785 330 449 360 1
wait_log "BathroomLevel Action 1 done in phase 0"
click 550 170 # the shower
wait_log "BathroomLevel Action 2 done in phase 0"
sleep 4.5
rub 880 345 $body
wait_log "BathroomLevel Action 3 done in phase 0"
drag_hold 690 425 $body 1.2
wait_log "BathroomLevel Action 4 done in phase 0"
# Phase 1: shampoo (3 s later), jug, brush, plug, towel (5 s after the plug) on the head and the body.
sleep 3.5
rub 785 415 $head
wait_log "BathroomLevel Action 0 done in phase 1"
drag_hold 880 425 $head 1.4
wait_log "BathroomLevel Action 1 done in phase 1"
rub 760 225 $body
wait_log "BathroomLevel Action 2 done in phase 1"
click 560 435 # the plug
wait_log "BathroomLevel Action 3 done in phase 1"
sleep 5.5
rub 890 205 $head
rub 890 205 355 262
wait_log "BathroomLevel Action 4 done in phase 1"
# Phase 2: the nappy, then a toy.
drag_hold 890 280 355 334 1.2
wait_log "BathroomLevel Action 0 done in phase 2"
sleep 1.5
click 220 270 # the third toy
click 780 405 # confirm
wait_log "Level is done"
sleep 1.5
click 480 170 # the next button: on to lunch, which sets up its first phase
for _ in $(seq 100); do
    [ "$(grep -c -F "Set Phase: 0" "$work/log.txt")" -ge 2 ] && break
    sleep 0.1
done
[ "$(grep -c -F "Set Phase: 0" "$work/log.txt")" -ge 2 ] || fail "the next button did not lead on to lunch"
kill -TERM "$game"
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 143 ] || fail "the game exited with $status on SIGTERM, not 143"
echo "bathroom mouse test: played the bathroom from the main menu to its end with the X pointer on display $DISPLAY"
