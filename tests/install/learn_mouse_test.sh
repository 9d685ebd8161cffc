#!/usr/bin/env bash
# The learning corner played with the mouse in a real window on a virtual display, from the main
# menu to the next button: xdotool moves, presses and releases the X pointer, as a hand on a mouse
# does. Each of the five games is opened from its card and played to its end: the differences
# found (the places of every puzzle are tried until the one drawn is solved), the fruits joined to
# their shapes by lines drawn with the mouse, the jigsaw's pieces carried into their slots, a region
# of the colouring book filled, and a stroke on the drawing sheet made by real mouse moves. Each
# card's hand goes once its game is done, and the next button leads on to the birthday party.
# Skipped (exit 77) when Xvfb, openbox or xdotool is not installed.
# Usage: learn_mouse_test.sh EXECUTABLE [BabyGirl|BabyBoy]
set -euo pipefail
exe=$(realpath "$1")
baby=${2:-BabyGirl}
test_name="learn mouse test ($baby)"
. "$(dirname "$0")/virtual_display.sh"
start_virtual_display 1280x800
start_game --ads off

# The games' cards in the corner.
find_the_difference="468 170"
match_the_color="632 170"
jigsaw="798 170"
coloring_book="550 350"
drawing="715 350"
done_with() { # INDEX: the game reported its end to the corner, and its pop-up has closed
    wait_next "Learn mini game doned: $1" 10
    sleep 2
}

open_level 560 415 "$baby" # Canvas/Content/LevelButtons/ButtonLearn
wait_next " I 5" # the corner counts its five games as it starts
sleep 1

# Find the difference: the places of each of the four puzzles, the one seed 1 draws first, tapped
# until the drawn one is solved (a place that differs in no picture shown counts nothing).
click $find_the_difference
sleep 1.5
solved=""
for place in "193 337" "703 383" "392 337" "738 227" "823 195" \
    "397 205" "585 277" "407 387" "653 245" \
    "272 265" "580 390" "397 387" "802 215" "667 197" \
    "712 280" "262 190" "762 287"; do
    click $place
    sleep 0.15
    if tail -n +$((log_seen + 1)) "$work/log.txt" | grep -F "Learn mini game doned: 0" >/dev/null; then
        solved=yes
        break
    fi
done
[ -n "$solved" ] || fail "find the difference was not solved by the places of its puzzles"
done_with 0

# Match the colour: a line from each fruit to the shape of its colour, drawn by moving the mouse.
click $match_the_color
sleep 1.5
drag_hold 280 127 680 318 0.1 # the apple to the heart
drag_hold 280 222 680 127 0.1 # the banana to the star
drag_hold 280 318 680 413 0.1 # the grapes to the square
drag_hold 280 413 680 222 0.1 # the pear to the circle
done_with 1

# The jigsaw: each piece carried over the board slot by slot until it snaps into its own.
click $jigsaw
sleep 1.5
play_jigsaw
done_with 2

# The colouring book: a region filled in the first colour, then done.
click $coloring_book
sleep 1.5
click 415 375
wait_next "Add step: 2"
click 813 415 # done
done_with 3

# Free drawing: a stroke made by moving the mouse with its button down, then done.
click $drawing
wait_next "Paint initialized"
press_and_move 300 390 650 190 0.05
xdotool mouseup 1
sleep 0.3
click 875 430 # done
wait_next "Learn mini game doned: 4" 10
wait_next "Level is done"
sleep 1.5
click 890 425 # the next button: on to the birthday party, whose hats are chosen there
sleep 3
click 220 108 # the hats
sleep 0.6
click 757 352 # the third hat
wait_next "currentCategoryIndex 0"
passed "played the learning corner's five games from the main menu to the next level"
