#!/usr/bin/env bash
# The playroom played with the mouse in a real window on a virtual display, from the main menu to
# the level's end: the wagon carried behind the train, the robot's wires joined in match the
# colour with lines drawn by real mouse moves, the bear carried to the baby, then the toy box's
# jigsaw finished piece by piece, and the next button out of the level. Skipped (exit 77) when
# Xvfb, openbox or xdotool is not installed.
# Usage: playroom_mouse_test.sh EXECUTABLE
set -euo pipefail
exe=$(realpath "$1")
test_name="playroom mouse test"
. "$(dirname "$0")/virtual_display.sh"
start_virtual_display 1280x800
start_game --ads off

open_level 240 415 # Canvas/Content/LevelButtons/ButtonPlayroom
wait_log "Set Phase: 0"
sleep 4.5 # the baby kicks and the barrier comes down

drag_hold 580 420 460 222 1.2 # the wagon behind the train
wait_log "PlayroomLevel Action 0 done in phase 0"
sleep 4.3
click 160 195 # the robot
wait_log "PlayroomLevel Action 1 done in phase 0"
sleep 1.5
# Match the colour: a line from each fruit to the shape of its colour, drawn by moving the mouse.
drag_hold 280 128 680 318 0.1 # the apple to the heart
drag_hold 680 128 280 222 0.1 # the star back to the banana
drag_hold 280 318 680 412 0.1 # the grapes to the square
drag_hold 280 412 680 222 0.1 # the pear to the circle
wait_log "MATCH THE COLOR IGRA ZAVRSENA!!!"
wait_log "PlayroomLevel Action 2 done in phase 0"
sleep 6.5 # the hat, and the bear free to go
drag_hold 830 395 420 300 1.5 # the bear to the baby
wait_log "Level is done"
sleep 1

# The toy box's jigsaw: each piece carried over the board slot by slot until it snaps into its own.
click 160 410
sleep 2
play_jigsaw
wait_log "Puzzle Finished!"
sleep 2.5
click 480 120 # the next button
# The next level of the day is the learn level, which counts its five games as it starts.
wait_log " I 5" 10
passed "played the playroom and both its games from the main menu to the end"
