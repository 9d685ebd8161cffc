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
start_game --ads off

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

open_level 400 415 # Canvas/Content/LevelButtons/ButtonBirthday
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
passed "played the birthday party from the main menu to its next button"
