#!/usr/bin/env bash
# The bathroom played with the mouse in a real window on a virtual display, from the main menu to
# the level's end: xdotool moves, presses and releases the X pointer, as a hand on a mouse does.
# The baby is chosen (the girl unless told), bathed item by item, a toy chosen in the pop-up, and the next button leads
# on to lunch. Skipped (exit 77) when Xvfb, openbox or xdotool is not installed.
# Usage: bathroom_mouse_test.sh EXECUTABLE [BabyGirl|BabyBoy]
set -euo pipefail
exe=$(realpath "$1")
baby=${2:-BabyGirl}
test_name="bathroom mouse test ($baby)"
. "$(dirname "$0")/virtual_display.sh"
start_virtual_display 1280x800
start_game --ads off
body="355 244"
head="355 116"

open_level 240 265 "$baby" # Canvas/Content/LevelButtons/ButtonBathroom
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
wait_count "Set Phase: 0" 2
passed "played the bathroom from the main menu to its end"
