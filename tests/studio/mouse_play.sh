#!/usr/bin/env bash
# The studio played with the mouse in a real window on a virtual display (xdotool moves, presses
# and releases the X pointer): a scene, an episode, both puzzle pieces dragged onto their places,
# a region coloured, undo and redo, the picture saved and opened again from the gallery. Uses the
# studio fixture; the game's home is in the work folder, so the picture never reaches the real
# user's folders. Skipped (exit 77) when Xvfb, openbox
# or xdotool is not installed.
# Usage: mouse_play.sh EXECUTABLE SOURCE_DIR
set -euo pipefail
exe=$(realpath "$1")
source_dir=$(realpath "$2")
test_name="studio mouse play"
. "$source_dir/tests/install/virtual_display.sh"
start_virtual_display 1280x800

# Window coordinates of a 960x540 window: half the 1920x1080 reference, y down from the top.
drag() { # X Y TO_X TO_Y
    press_and_move "$@"
    sleep 0.2
    xdotool mouseup 1
    sleep 0.3
}
tap() { # X Y: a click and a moment for the game to answer
    click "$1" "$2"
    sleep 0.2
}

mkdir -p "$work/home"
(cd "$work" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    exec "$exe" --size 960x540 --seed 1 --ads off --assets "$source_dir/tests/fixtures/studio" \
    --prefs "$work/prefs.json" --log "$work/log.txt" --stage Gameplay 2>"$work/stderr.txt") &
game=$!
find_game_window
wait_log "IM PUZZLE ON START!"
sleep 4 # the scene buttons settle and the interface comes forward
tap 150 195 # SceneHolder1
wait_log "BTN SCENE1"
sleep 0.6
tap 240 185 # EpisodeHolder1
wait_log "InterfaceModeSwitch Draw Puzzle"
sleep 3
drag 472 448 431 196 # the chimney's entry onto its place
wait_log "Puzzle piece placed: Chimney (1 of 2)"
sleep 0.6 # the row closed while the piece went up, and opened again on the drop
drag 573 448 418 331 # the door's entry (the row closed up around it) onto its place
wait_log "Puzzle solved!"
sleep 3
tap 340 335 # the house
wait_log "Add step: 2 House"
tap 135 52 # UndoButton
tap 218 52 # RedoButton
wait_log "Redo last step: 2 House"
tap 825 52 # SaveButton
wait_log "Gallery: saved"
sleep 3 # the tick goes
tap 52 52 # BackButton: the episodes a second later
sleep 2.5
tap 52 52 # the episode panel's ButtonBack
wait_log "BACK - TO SCENES"
sleep 1
tap 810 370 # GalleryHolder
wait_log "Gallery: 1 pictures"
tap 195 205 # Card0
wait_log "Gallery: opened"
ls "$work/home/Pictures/Fairy-tale babies/"*.png >/dev/null || fail "no picture in the pictures folder"
kill -TERM "$game"
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 143 ] || fail "the game exited with $status on SIGTERM, not 143"
echo "studio mouse play: solved the puzzle, coloured, undid and redid, saved and reopened the picture with the X pointer on display $DISPLAY"
