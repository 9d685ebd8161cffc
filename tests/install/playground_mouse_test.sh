#!/usr/bin/env bash
# The playground played with the mouse in a real window on a virtual display, from the main menu to
# the next button: xdotool moves, presses and releases the X pointer, as a hand on a mouse does.
# Five storeys of the sand castle (the bucket or the spade onto the castle's place, a choice in each
# storey's pop-up and its tick), the teddy onto the swing, three toys onto the slide, and the next
# button on to the playroom. Skipped (exit 77) when Xvfb, openbox or xdotool is not installed.
# Usage: playground_mouse_test.sh EXECUTABLE
set -euo pipefail
exe=$(realpath "$1")
test_name="playground mouse test"
. "$(dirname "$0")/virtual_display.sh"
start_virtual_display 1280x800
start_game --ads off

castle="300 350" # the castle's place in the sandpit
bucket="450 325"
spade="535 325"
storey() { # PHASE ITEM: the item onto the castle's place, then a tower and a roof chosen, and the tick
    drag_hold $2 $castle 1.4
    wait_log "PlaygroundLevel Action 0 done in phase $1"
    sleep 1
    click 630 115 # the towers' tab
    click 820 250 # the third choice
    click 730 115 # the roofs' tab
    click 680 250 # the second choice
    click 820 400 # the tick
    wait_log "PlaygroundLevel Action 1 done in phase $1"
    sleep 1.6
}

open_level 720 265 # Canvas/Content/LevelButtons/ButtonPlayground
wait_log "Set Phase: 0"
sleep 1.5

storey 0 "$bucket"
storey 1 "$spade"
storey 2 "$bucket"
sleep 1.6 # the baby's splash: the spade comes back 3 s later
storey 3 "$spade"
storey 4 "$bucket"

drag_hold 595 435 640 313 1.2 # the teddy onto the swing
wait_log "Swinging started "
sleep 7.6
drag_hold 695 445 900 165 1.2 # the duck onto the slide
wait_log "PlaygroundLevel Action 1 done in phase 5"
sleep 2.6
drag_hold 785 445 900 165 1.2 # the ball
wait_log "PlaygroundLevel Action 2 done in phase 5"
sleep 2.6
drag_hold 880 445 900 165 1.2 # the car
wait_log "PlaygroundLevel Action 3 done in phase 5"
wait_log "Level is done"
sleep 2.8
click 480 140 # the next button: on to the playroom
wait_count "Set Phase: 0" 2
passed "played the playground from the main menu to its next button"
