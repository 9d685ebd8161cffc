#!/usr/bin/env bash
# The game played with the mouse in a real window on a virtual display: xdotool moves, presses and
# releases the X pointer, as a hand on a mouse does. A locked item stays locked when no video loads, and is unlocked by watching a video
# (the lock, the dialog's Yes, the video card's close button) and the unlock is saved; in the
# interaction lab an item is dragged onto its touch target and another held on its stay target
# until done. Skipped (exit 77) when Xvfb, openbox or xdotool is not installed.
# Usage: mouse_test.sh EXECUTABLE SOURCE_DIR
set -euo pipefail
exe=$(realpath "$1")
fixtures=$(realpath "$2")/tests/fixtures
test_name="mouse test"
. "$(dirname "$0")/virtual_display.sh"
start_virtual_display 1280x800

start() { start_game --assets "$fixtures" "$@"; } # extra options...

# With no video to be had (the nofill profile) the lock says so, Yes only closes the dialog, and
# nothing is unlocked or stored.
start --stage ItemLocks --ads nofill
wait_log "HandleRewardBasedVideoFailedToLoad event received"
sleep 0.5
click 400 250 # Canvas/Content/Items/ItemLunch/LockedHolder
wait_log "Video reward is not available!"
sleep 0.8 # the dialog opens
click 395 420 # the dialog's Yes
sleep 1.5
stop_game
if grep -q "UnlockItemForVideo" "$work/log.txt"; then fail "an item was unlocked without a video"; fi
if [ -f "$work/prefs.json" ] && grep -q '"ItemLunch"' "$work/prefs.json"; then
    fail "an unlock was stored without a video: $(cat "$work/prefs.json")"
fi

# A locked item, unlocked by a video: the lock, Yes, and after the reward the card's close button.
start --stage ItemLocks --ads fill
wait_log "HandleRewardBasedVideoLoaded event received"
sleep 0.5
click 400 250 # Canvas/Content/Items/ItemLunch/LockedHolder
wait_log "Video reward is available!"
sleep 0.8 # the dialog opens
click 395 420 # the dialog's Yes
wait_log "HandleRewardBasedVideoRewarded event received for 1 coins" 15
wait_log "UnlockItemForVideo"
click 918 42 # AdsSdkCard/CloseButton
wait_log "HandleRewardBasedVideoClosed event received"
stop_game
grep -E '"ItemLunch": *0' "$work/prefs.json" >/dev/null || fail "the unlock was not saved: $(cat "$work/prefs.json")"

# The interaction lab: a drag onto the touch target, then an item held on its stay target.
start --stage InteractionLab --ads off
wait_log "efekat tipa"
sleep 0.5
press_and_move 90 380 90 120 # TouchItem up onto its target
xdotool mouseup 1
wait_log "Item is done: TouchItem"
press_and_move 240 380 240 120 # StayItem up onto its target, and held there
wait_log "Begin drag"
wait_log "Item is done: StayItem" 10
xdotool mouseup 1
wait_log "OnEndDrag called"
stop_game
echo "mouse test: no video with nofill, then unlocked an item through the video and dragged lab items with the X pointer on display $DISPLAY"
