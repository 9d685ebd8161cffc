#!/usr/bin/env bash
# The sleep level played with the mouse in a real window on a virtual display, from the main menu
# to the level's end: xdotool moves, presses and releases the X pointer, as a hand on a mouse does.
# The girl is chosen and put to bed item by item, with a toy, a blanket and a night-light chosen
# and the bedtime book read; the next button ends the day on the main menu. Skipped (exit 77) when Xvfb, openbox or xdotool is not installed.
# Usage: sleep_mouse_test.sh EXECUTABLE
set -euo pipefail
exe=$(realpath "$1")
test_name="sleep mouse test"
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
mouth="355 222"
rattle_target="355 285"

sleep 5.5 # the intro, the splash and the menu's entrance
click 560 265 # Canvas/Content/LevelButtons/ButtonSleep
sleep 2.5
click 670 300 # ChooseBaby: Canvas/Content/BabyGirl
wait_log "Set Phase: 0"
sleep 1

# Phase 0: the rattle, then a cuddly toy.
drag_hold 695 325 $rattle_target 1
wait_log "SleepLevel Action 0 done in phase 0"
sleep 1.5
click 220 195 # the second toy
click 780 405 # confirm
wait_log "SleepLevel Action 1 done in phase 0"
# Phase 1: the rattle from where it fell (2 s later), the milk, a blanket, the book, a biscuit.
sleep 2.8
drag_hold 507 459 $rattle_target 1
wait_log "SleepLevel Action 0 done in phase 1"
drag_hold 785 335 $mouth 1.5
wait_log "SleepLevel Action 1 done in phase 1"
sleep 1.5
click 220 270 # the third blanket
click 780 405
wait_log "SleepLevel Action 2 done in phase 1"
sleep 1.5
click 760 135 # the book on the shelf
wait_log "SleepLevel Action 3 done in phase 1"
sleep 1.5
for _ in $(seq 6); do
    click 760 405 # the next page
    sleep 1.8
done
wait_log "SleepLevel Action 4 done in phase 1"
drag_hold 875 335 $mouth 1.2
wait_log "SleepLevel Action 5 done in phase 1"
# Phase 2: the cloth (4 s later), the toothbrush, a night-light, the lamp, good night.
sleep 4.5
rub 695 435 $mouth
wait_log "SleepLevel Action 0 done in phase 2"
rub 805 435 $mouth
wait_log "SleepLevel Action 1 done in phase 2"
sleep 1.5
click 220 120 # the first night-light
click 780 405
wait_log "SleepLevel Action 2 done in phase 2"
sleep 1.5
click 70 250 # the lamp
wait_log "SleepLevel Action 3 done in phase 2"
sleep 1.5
click 720 380 # the moon: good night
wait_log "Level is done"
sleep 1.5
menus=$(grep -c -F "Music is allready playing" "$work/log.txt" || true)
click 660 170 # the next button: the day is over, back to the main menu (its music goes on)
for _ in $(seq 100); do
    [ "$(grep -c -F "Music is allready playing" "$work/log.txt" || true)" -gt "$menus" ] && break
    sleep 0.1
done
[ "$(grep -c -F "Music is allready playing" "$work/log.txt" || true)" -gt "$menus" ] || fail "the next button did not lead to the main menu"
kill -TERM "$game"
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 143 ] || fail "the game exited with $status on SIGTERM, not 143"
echo "sleep mouse test: played the sleep level from the main menu to its end with the X pointer on display $DISPLAY"
