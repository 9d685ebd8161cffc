#!/usr/bin/env bash
# The command line of the game: --help against the README, bad values, a failed screenshot,
# stopping a script by a signal, and a run with no display and no end.
# Usage: command_line.sh FAIRYTALE SOURCE_DIR WORK_DIR
set -uo pipefail
exe=$1 src=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --help lists exactly the options of the README's table.
"$exe" --help >help.txt 2>&1 || fail "--help exits $?"
grep -o '^| `--[a-z-]*' "$src/README.md" | sed 's/^| `//' | sort -u >readme-options.txt
grep -o '^  --[a-z-]*' help.txt | sed 's/^  //' | sort -u >help-options.txt
[ -s readme-options.txt ] || fail "no option table in README.md"
diff readme-options.txt help-options.txt >/dev/null ||
    fail "--help and the README list different options: $(diff readme-options.txt help-options.txt | tr '\n' ' ')"
# Every option that --help shows is one the game knows.
while read -r option; do
    # (--help after it ends the run, or is taken as its value: either way nothing runs.)
    timeout 10 "$exe" "$option" --help 2>&1 | grep -q "unknown option" &&
        fail "--help shows $option, the game does not know it"
done <help-options.txt

# A bad value is a bad command line: exit 2, the reason on standard error.
while IFS='|' read -r args reason; do
    # shellcheck disable=SC2086
    "$exe" --headless --frames 1 --prefs prefs.json $args >out.txt 2>&1
    status=$?
    [ "$status" -eq 2 ] || fail "$args: exit $status, expected 2"
    grep -qF -- "$reason" out.txt || fail "$args: no \"$reason\" in: $(head -c 300 out.txt)"
done <<'CASES'
--size 0x0|--size expects WxH
--size big|--size expects WxH
--seed -1|--seed expects a whole number
--frames many|--frames expects a whole number
--frame-time 0|--frame-time expects seconds
--assets no/such/folder|--assets names no folder: "no/such/folder"
--stage NoSuchStage|--stage: no stage "NoSuchStage"
--ads sometimes|--ads expects one of
--bogus|unknown option "--bogus"
--prefs|--prefs needs a value
CASES

# A bad command line says what was wrong and where to look, not the whole list of options.
"$exe" --bogus >out.txt 2>&1
[ "$(wc -l <out.txt)" -eq 2 ] || fail "a bad option prints $(wc -l <out.txt) lines: $(head -c 300 out.txt)"
grep -q -- "--help" out.txt || fail "a bad option does not point to --help: $(cat out.txt)"
grep -q "^usage:" out.txt && fail "a bad option prints the whole usage"

# Standard error carries warnings and errors; the whole log goes to --log, and with --verbose to
# standard error too. The ads that load after the intro are the game's own story.
while IFS='|' read -r args infos; do
    # shellcheck disable=SC2086
    "$exe" --headless --frames 300 --prefs prefs.json $args >stdout.txt 2>stderr.txt || fail "$args: exit $?"
    [ -s stdout.txt ] && fail "$args: standard output is not empty: $(head -c 300 stdout.txt)"
    count=$(grep -c '^[0-9.]* I ' stderr.txt)
    if [ "$infos" = none ]; then
        [ "$count" -eq 0 ] || fail "$args: $count information lines on standard error: $(head -c 300 stderr.txt)"
    else
        [ "$count" -gt 0 ] || fail "$args: no information lines on standard error"
    fi
done <<'CASES'
|none
--log whole.txt|none
--verbose|some
CASES
grep -q '^[0-9.]* I ' whole.txt || fail "--log FILE does not have the whole log: $(head -c 300 whole.txt)"

# A screenshot that cannot be written fails the run.
"$exe" --headless --frames 2 --prefs prefs.json --screenshot no/such/folder/shot.png >out.txt 2>&1
status=$?
[ "$status" -eq 1 ] || fail "failed --screenshot: exit $status, expected 1"
grep -q "The screenshot no/such/folder/shot.png could not be written" out.txt || fail "no screenshot error: $(cat out.txt)"

# A script waiting for ever stops at once on SIGINT or SIGTERM, saying so, with 128 + the signal.
printf 'wait 1e30\n' >forever.txt
for signal in INT TERM; do
    "$exe" --headless --script forever.txt --prefs prefs.json --log "log-$signal.txt" 2>/dev/null &
    pid=$!
    for _ in $(seq 100); do [ -e "log-$signal.txt" ] && break; sleep 0.1; done
    sleep 0.5
    kill -"$signal" "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        fail "SIG$signal did not stop the script within 10 s"
    fi
    wait "$pid"
    status=$?
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" -eq "$expected" ] || fail "SIG$signal: exit $status, expected $expected"
    grep -q "interrupted during wait" "log-$signal.txt" || fail "SIG$signal: the log does not say so"
done

# A SIGTERM sent the instant the game starts, held back until the game can take it (started with
# the signal blocked, as some launchers do), still stops it the game's way rather than killing it.
status=$(python3 - "$exe" <<'PY'
import signal, subprocess, sys
signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGTERM])
game = subprocess.Popen([sys.argv[1], "--headless", "--frames", "600", "--prefs", "prefs.json"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
game.send_signal(signal.SIGTERM)
try:
    print(game.wait(timeout=60))
except subprocess.TimeoutExpired:
    game.kill()
    print("timeout")
PY
)
[ "$status" = 143 ] || fail "SIGTERM at start: exit $status, expected 143 (128 + 15)"

# No display, no --headless and nothing that ends the run: say what to do instead, and stop.
timeout 20 "$exe" --prefs prefs.json >out.txt 2>&1
status=$?
[ "$status" -eq 1 ] || fail "no display: exit $status, expected 1"
grep -q "Xvfb" out.txt && grep -q -- "--frames N --screenshot FILE" out.txt || fail "no display: $(cat out.txt)"

[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit $((failures > 0))
