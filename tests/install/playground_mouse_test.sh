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

# A 960x540 window: half the reference size, so a window point is half a reference point (y down).
(cd "$work" && exec "$exe" --size 960x540 --seed 1 --ads off --prefs "$work/prefs.json" \
    --log "$work/log.txt" 2>"$work/stderr.txt") &
game=$!
find_game_window

drag_hold() { # X Y TO_X TO_Y SECONDS: pressed at X Y, moved to TO, held there, released
    press_and_move "$1" "$2" "$3" "$4" 0.04
    sleep "$5"
    xdotool mouseup 1
    sleep 0.5
}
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

sleep 5.5 # the intro, the splash and the menu's entrance
click 720 265 # Canvas/Content/LevelButtons/ButtonPlayground
sleep 2.5
click 670 300 # ChooseBaby: Canvas/Content/BabyGirl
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
echo "playground mouse test: played the playground from the main menu to its next button with the X pointer on display $DISPLAY"
