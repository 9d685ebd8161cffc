#!/usr/bin/env bash
# The lunch level played with the mouse in a real window on a virtual display, from the main menu
# to the level's end: xdotool moves, presses and releases the X pointer, as a hand on a mouse does.
# The baby is chosen, the three kitchen pop-ups are played to their ends (the potion's bottles are
# the ones its board asks for, read from the log), the baby is fed and wiped, and the next button
# leads on to the next level. Each item is held on its target only until the log says it is done,
# and a button that comes after a delay is pressed as soon as it answers. Skipped (exit 77) when
# Xvfb, openbox or xdotool is not installed.
# Usage: lunch_mouse_test.sh EXECUTABLE
set -euo pipefail
exe=$(realpath "$1")
test_name="lunch mouse test"
. "$(dirname "$0")/virtual_display.sh"
start_virtual_display 1280x800
start_game --ads off
mouth="245 242" # the baby's mouth
napkin="415 317"
pot="430 195"

open_level 400 265 # Canvas/Content/LevelButtons/ButtonLunch
wait_next "Set Phase: 0"
sleep 1

# Phase 0: the stove opens the cooking.
click_until 890 300 "LunchLevel Action 0 done in phase 0"
sleep 1.2 # the pop-up opens
click_until 645 416 "Cooking Action 0 done in phase 0" # the stove's switch
drag_until 155 206 $pot "Cooking Action 1 done in phase 0" # water into the pot
drag_until 155 381 $pot "Cooking Action 2 done in phase 0" # corn
click_until 645 416 "Cooking Action 3 done in phase 0" # the switch back, once the corn has cooked
drag_until 790 206 $pot "Cooking Action 4 done in phase 0" # butter
rub_until 790 376 $pot "Cooking Action 5 done in phase 0" # the mixer
wait_next "LunchLevel Action 1 done in phase 0"
sleep 1.3 # the pop-up closes
drag_until 545 285 $mouth "LunchLevel Action 2 done in phase 0" # the first spoonful
click_until 645 300 "LunchLevel Action 3 done in phase 0" # the cauldron button, 3 s later
sleep 1.2
# The potion: pour the two bottles the board shows, then blend.
bottle_at() { # colour -> window point of its bottle
    case "$1" in red) echo "130 206" ;; blue) echo "130 381" ;; yellow) echo "720 156" ;; green) echo "820 156" ;; esac
}
wait_count "Mission sprite: " 2
for colour in $(grep -o "Mission sprite: minigame_potion.svg#bottle_[a-z]*" "$work/log.txt" | tail -2 | sed 's/.*bottle_//'); do
    drag_hold $(bottle_at "$colour") 370 375 0.6
    sleep 0.3
done
click 645 426 # blend
wait_next "LunchLevel Action 4 done in phase 0" 10
sleep 2.2 # the potion fades and its pop-up closes
drag_until 545 285 $mouth "LunchLevel Action 5 done in phase 0" # the magic spoonful
rub_until $napkin $mouth "LunchLevel Action 6 done in phase 0"
# Phase 1: a carrot, the napkin.
drag_until 780 327 $mouth "LunchLevel Action 0 done in phase 1"
rub_until $napkin $mouth "LunchLevel Action 1 done in phase 1"
# Phase 2: the milk pop-up, the bottle, the napkin.
click_until 625 120 "LunchLevel Action 0 done in phase 2"
wait_next "Inicijalizujemo: TeatItem"
sleep 1 # the pop-up opens and takes its items' places
drag_until 170 211 450 280 "akcija doned mlekce 0" # water
drag_until 170 386 450 280 "akcija doned mlekce 1" # powder
drag_until 760 206 450 280 "akcija doned mlekce 2" # the teat
rub_until 450 321 705 370 "LunchLevel Action 1 done in phase 2" # the bottle shaken
sleep 1.3 # the pop-up closes
drag_until 625 115 $mouth "LunchLevel Action 2 done in phase 2"
rub_until $napkin $mouth "LunchLevel Action 3 done in phase 2"
# Phase 3: the juice poured, the glass 4.5 s later, the napkin 3.5 s after that.
click_until 740 115 "LunchLevel Action 0 done in phase 3"
wait_next "ItemReset Glass"
drag_until 825 130 $mouth "LunchLevel Action 1 done in phase 3"
wait_next "ItemReset Napkin"
rub_until $napkin $mouth "Level is done"
sleep 1
click 480 170 # the next button: on to the next level of the day, which sets up its first phase
wait_next "Set Phase: 0"
passed "played the lunch level from the main menu to its end"
