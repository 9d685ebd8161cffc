#!/usr/bin/env bash
# The sleep level played with the mouse in a real window on a virtual display, from the main menu
# to the level's end: xdotool moves, presses and releases the X pointer, as a hand on a mouse does.
# The baby is chosen (the girl unless told) and put to bed item by item, with a toy, a blanket and a night-light chosen
# and the bedtime book read; the next button ends the day on the main menu. Skipped (exit 77) when Xvfb, openbox or xdotool is not installed.
# Usage: sleep_mouse_test.sh EXECUTABLE [BabyGirl|BabyBoy]
set -euo pipefail
exe=$(realpath "$1")
baby=${2:-BabyGirl}
test_name="sleep mouse test ($baby)"
. "$(dirname "$0")/virtual_display.sh"
start_virtual_display 1280x800
start_game --ads off
mouth="355 222"
rattle_target="355 285"

open_level 560 265 "$baby" # Canvas/Content/LevelButtons/ButtonSleep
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
wait_count "Music is allready playing" $((menus + 1))
passed "played the sleep level from the main menu to its end"
