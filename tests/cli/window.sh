#!/usr/bin/env bash
# In a window (under Xvfb, a 1600x1000 screen): --size gives the window that size, or the largest
# of its shape that fits, said in the log; without a sound card the audio library keeps quiet
# on standard error and the game says once that it records the sound instead.
# Usage: window.sh FAIRYTALE WORK_DIR. Skipped (77) without Xvfb and xdotool.
set -uo pipefail
exe=$1 work=$2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
unset SDL_VIDEODRIVER SDL_AUDIODRIVER WAYLAND_DISPLAY
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>display.txt 2>xvfb.txt &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || { echo "FAIL: Xvfb did not start: $(cat xvfb.txt)"; exit 1; }
export DISPLAY=":$(cat display.txt)"
printf 'wait 2\nquit\n' >short.txt
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

while read -r asked expected note; do
    "$exe" --size "$asked" --script short.txt --prefs prefs.json --log "log-$asked.txt" 2>"err-$asked.txt" &
    game=$!
    geometry=$(timeout 10 xdotool search --sync --name "Fairy-tale babies" getwindowgeometry 2>/dev/null |
        sed -n 's/.*Geometry: //p' | head -1)
    wait "$game" || fail "--size $asked: the game exited $?: $(tail -3 "err-$asked.txt")"
    [ "$geometry" = "$expected" ] || fail "--size $asked: a window of '$geometry', expected $expected"
    if [ "$note" = "said" ]; then
        grep -q "The window is $expected, the largest that fits the screen (asked for $asked)" "log-$asked.txt" ||
            fail "--size $asked: the log does not say the window is smaller"
    fi
    grep -q "ALSA lib" "err-$asked.txt" && fail "--size $asked: ALSA noise on standard error"
    [ "$(grep -c "No sound device" "err-$asked.txt")" -le 1 ] || fail "--size $asked: more than one audio line"
done <<'CASES'
1280x720 1280x720 -
800x800 800x800 -
3200x2000 1600x1000 said
4000x1000 1600x400 said
CASES
[ "$failures" -eq 0 ] && echo "all window checks passed"
exit $((failures > 0))
