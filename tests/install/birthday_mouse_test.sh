#!/usr/bin/env bash
# The birthday party played with the mouse in a real window on a virtual display, from the main
# menu to the next button: xdotool moves, presses and releases the X pointer, as a hand on a mouse
# does. The baby is chosen, a hat, a cake, glasses, two balloons (the first flies away) and a
# garland are chosen from their panels, and the next button leads on to bedtime.
# Skipped (exit 77) when Xvfb, openbox or xdotool is not installed.
# Usage: birthday_mouse_test.sh EXECUTABLE
set -euo pipefail
exe=$(realpath "$1")
test_name="birthday mouse test"
. "$(dirname "$0")/virtual_display.sh"
start_virtual_display 1280x800

# A 960x540 window: half the reference size, so a window point is half a reference point (y down).
(cd "$work" && exec "$exe" --size 960x540 --seed 1 --ads off --prefs "$work/prefs.json" \
    --log "$work/log.txt" 2>"$work/stderr.txt") &
game=$!
find_game_window

# The category buttons along the top, and the four places of the open panel's choices.
category() { click $((220 + 110 * $1)) 108; sleep 0.6; }
choice() {
    case $1 in
    0) click 757 247 ;;
    1) click 862 247 ;;
    2) click 757 352 ;;
    3) click 862 352 ;;
    esac
    sleep 0.4
}

sleep 5.5 # the intro, the splash and the menu's entrance
click 400 415 # Canvas/Content/LevelButtons/ButtonBirthday
sleep 2.5
click 670 300 # ChooseBaby: Canvas/Content/BabyGirl
sleep 2.5

category 0 # hats
choice 2
wait_log "currentCategoryIndex 0"
category 1 # cakes
choice 1
wait_log "currentCategoryIndex 1"
category 2 # glasses
choice 0
wait_log "currentCategoryIndex 2"
category 3 # balloons: the first flies away
choice 0
sleep 2.4
choice 2
wait_log "currentCategoryIndex 3"
category 4 # decorations
choice 1
wait_log "currentCategoryIndex 4"
wait_log "Level is done"
sleep 1
click 120 300 # the next button: on to bedtime
wait_log "Set Phase: 0" 10
kill -TERM "$game"
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 143 ] || fail "the game exited with $status on SIGTERM, not 143"
echo "birthday mouse test: played the birthday party from the main menu to its next button with the X pointer on display $DISPLAY"
