#!/usr/bin/env bash
# The lunch level played with the mouse in a real window on a virtual display, from the main menu
# to the level's end: xdotool moves, presses and releases the X pointer, as a hand on a mouse does.
# The baby is chosen, the three kitchen pop-ups are played to their ends (the potion's bottles are
# the ones its board asks for, read from the log), the baby is fed and wiped, and the next button
# leads on to the next level. Skipped (exit 77) when Xvfb, openbox or xdotool is not installed.
# Usage: lunch_mouse_test.sh EXECUTABLE
set -euo pipefail
exe=$(realpath "$1")
test_name="lunch mouse test"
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
    for i in $(seq 60); do
        sleep 0.03
        to $(($3 + (i % 2) * 24 - 12)) "$4"
    done
    xdotool mouseup 1
    sleep 0.5
}
mouth="245 242" # the baby's mouth
napkin="415 317"

sleep 5.5 # the intro, the splash and the menu's entrance
click 400 265 # Canvas/Content/LevelButtons/ButtonLunch
sleep 2.5
click 670 300 # ChooseBaby: Canvas/Content/BabyGirl
wait_log "Set Phase: 0"
sleep 1

# Phase 0: the stove opens the cooking.
click 890 300
wait_log "LunchLevel Action 0 done in phase 0"
sleep 1.5
click 645 416 # the stove's switch
wait_log "Cooking Action 0 done in phase 0"
drag_hold 155 206 430 195 1.2 # water into the pot
wait_log "Cooking Action 1 done in phase 0"
drag_hold 155 381 430 195 1.2 # corn
wait_log "Cooking Action 2 done in phase 0"
sleep 3.2
click 645 416 # the switch back
wait_log "Cooking Action 3 done in phase 0"
drag_hold 790 206 430 195 1.2 # butter
wait_log "Cooking Action 4 done in phase 0"
rub 790 376 430 195 # the mixer
wait_log "Cooking Action 5 done in phase 0"
wait_log "LunchLevel Action 1 done in phase 0" 10
sleep 1.5
drag_hold 545 285 $mouth 1.5 # the first spoonful
wait_log "LunchLevel Action 2 done in phase 0"
sleep 3.3
click 645 300 # the cauldron button
wait_log "LunchLevel Action 3 done in phase 0"
sleep 1.5
# The potion: pour the two bottles the board shows, then blend.
bottle_at() { # colour -> window point of its bottle
    case "$1" in red) echo "130 206" ;; blue) echo "130 381" ;; yellow) echo "720 156" ;; green) echo "820 156" ;; esac
}
for colour in $(grep -o "Mission sprite: minigame_potion.svg#bottle_[a-z]*" "$work/log.txt" | tail -2 | sed 's/.*bottle_//'); do
    drag_hold $(bottle_at "$colour") 370 375 0.6
    sleep 0.8
done
click 645 426 # blend
wait_log "LunchLevel Action 4 done in phase 0" 10
sleep 2.5
drag_hold 545 285 $mouth 1.5 # the magic spoonful
wait_log "LunchLevel Action 5 done in phase 0"
sleep 0.5
rub $napkin $mouth
wait_log "LunchLevel Action 6 done in phase 0"
# Phase 1: a carrot, the napkin.
sleep 0.5
drag_hold 780 327 $mouth 1.5
wait_log "LunchLevel Action 0 done in phase 1"
rub $napkin $mouth
wait_log "LunchLevel Action 1 done in phase 1"
# Phase 2: the milk pop-up, the bottle, the napkin.
sleep 0.5
click 625 120
wait_log "LunchLevel Action 0 done in phase 2"
sleep 2
drag_hold 170 211 450 280 1.2 # water
wait_log "akcija doned mlekce 0"
drag_hold 170 386 450 280 1.2 # powder
wait_log "akcija doned mlekce 1"
drag_hold 760 206 450 280 1.2 # the teat
wait_log "akcija doned mlekce 2"
rub 450 321 705 370 # the bottle shaken
wait_log "LunchLevel Action 1 done in phase 2" 10
sleep 1.5
drag_hold 625 115 $mouth 2.2
wait_log "LunchLevel Action 2 done in phase 2"
rub $napkin $mouth
wait_log "LunchLevel Action 3 done in phase 2"
# Phase 3: the juice poured, the glass, the napkin 3.5 s later.
sleep 0.5
click 740 115
wait_log "LunchLevel Action 0 done in phase 3"
sleep 5
drag_hold 825 130 $mouth 2
wait_log "LunchLevel Action 1 done in phase 3"
sleep 4
rub $napkin $mouth
wait_log "Level is done"
sleep 1
click 480 170 # the next button: on to the next level of the day, which sets up its first phase
for _ in $(seq 100); do
    [ "$(grep -c -F "Set Phase: 0" "$work/log.txt")" -ge 2 ] && break
    sleep 0.1
done
[ "$(grep -c -F "Set Phase: 0" "$work/log.txt")" -ge 2 ] || fail "the next button did not lead on to the next level"
kill -TERM "$game"
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 143 ] || fail "the game exited with $status on SIGTERM, not 143"
echo "lunch mouse test: played the lunch level from the main menu to its end with the X pointer on display $DISPLAY"
