#!/usr/bin/env bash
# The game binary from the command line, headless: --help, bad options and values (exit 2), a
# script driving the map scene with the events it writes, and a bad script stopping the run.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
# Runs the binary with a throw-away data folder; sets $rc and $out (stdout and stderr).
run() { run_game --data-dir "$work/data" "$@"; }

help=$("$bin" --help)
for option in --headless --script --events --data-dir --settings --tiles --track --clock --seed --screenshot --help; do
    grep -q -- "^  $option " <<<"$help" || fail "--help does not list $option"
done

while IFS='|' read -r args message; do
    # shellcheck disable=SC2086  # the arguments are meant to split
    run $args
    [[ $rc == 2 ]] || fail "'$args' exited with $rc, not 2: $out"
    grep -qF -- "$message" <<<"$out" || fail "'$args' did not say \"$message\": $out"
done <<'CASES'
--bogus|unknown option '--bogus'
--seed abc|--seed wants a whole number from 0 to 4294967295, got 'abc'
--seed 4294967296|got '4294967296'
--clock tomorrow|--clock wants a local time
--clock 2024-02-30T10:00|got '2024-02-30T10:00'
--clock 2026-12-24T-3:-5|got '2026-12-24T-3:-5'
--headless=yes|--headless takes no value
--events=|--events needs FILE
--script|--script needs FILE
CASES

cat >"$work/walk.txt" <<'SCRIPT'
# Waits for the map behind the start-up scenes, closes the loading screen's advert, waits out
# the GPS (the no-location panel opens at 8 s), taps its OK button, presses a control by its
# operation and holds a key.
wait-scene MapScene
press TestAdCard.Close
wait 9.5
tap 540 780
press MobileAdsManager.HideBannerAds
key space 0.5
quit
wait 100
SCRIPT
TZ=Europe/Berlin run --headless --script "$work/walk.txt" --events "$work/events.jsonl" \
    --clock 2024-12-24T18:00 --seed 3
[[ $rc == 0 ]] || fail "the script run exited with $rc: $out"

check_events "the events file is wrong" "$work/events.jsonl" <<'PY'
for event in events:  # every line is one JSON object with its time and kind
    assert isinstance(event.get("t"), (int, float)) and isinstance(event.get("kind"), str), event
kinds = {e["kind"] for e in events}
missing = {"log", "scene", "panel", "script", "press", "origin", "run"} - kinds
assert not missing, f"no {missing} events"
commands = [e for e in events if e["kind"] == "script"]
assert [c["command"] for c in commands] == ["wait-scene", "press", "wait", "tap", "press", "key", "quit"], commands
scenes = [e["name"] for e in events if e["kind"] == "scene"]
assert scenes == ["SplashScene", "LodingScene", "MapScene"], scenes
assert abs(commands[3]["t"] - commands[2]["t"] - 9.5) < 1e-4, ("wait 9.5 is not 570 frames", commands)
start = round(commands[2]["t"] * 60)  # the frames of the start-up scenes and the advert's close
panels = [(e["name"], e["active"]) for e in events if e["kind"] == "panel" and e["name"] == "Panel_NoGps"]
assert panels == [("Panel_NoGps", True), ("Panel_NoGps", False)], panels
presses = [e for e in events if e["kind"] == "press"]
assert [(p["operation"], p["found"]) for p in presses] == [("TestAdCard.Close", True), ("MobileAdsManager.HideBannerAds", True)], presses
run = [e for e in events if e["kind"] == "run"]
assert run and run[0]["result"] == "quit" and run[0]["frames"] == start + 570 + 2 + 1 + 31, run
PY

printf 'wait 1\n\ntap 10 ten\n' >"$work/bad.txt"
run --headless --script "$work/bad.txt" --events "$work/bad-events.jsonl"
[[ $rc == 2 ]] || fail "a bad script line exited with $rc, not 2"
grep -qF "line 3: tap Y must be a number, got 'ten'" <<<"$out" || fail "the bad line was not named: $out"
[[ ! -e "$work/bad-events.jsonl" ]] || fail "a bad script still started the run"

# A step the game cannot take ends the run there as failed: exit 1, the line named.
while IFS='|' read -r step message; do
    printf 'wait-scene MapScene\n%s\nwait 100\n' "$step" >"$work/step.txt"
    run --headless --script "$work/step.txt" --events "$work/step.jsonl" </dev/null
    [[ $rc == 1 ]] || fail "'$step' exited with $rc, not 1: $out"
    grep -qF "Script line 2: $message" <<<"$out" || fail "'$step' did not say \"$message\": $out"
    check_events "'$step' did not end the run there" "$work/step.jsonl" <<'PY'
run = [e for e in events if e["kind"] == "run"]
assert run and run[0]["result"] == "failed" and run[0]["t"] < 100, run
PY
done <<'CASES'
press Nobody.Nothing|press Nobody.Nothing: no active button or component offers that operation
scene Nope|scene Nope: no scene of that name is registered
wait-scene Nope 0.5|the scene Nope did not come within
CASES

# A file the player names that cannot be read failed as a file: exit 1, one line naming it.
for args in "--script $work/missing.txt" "--script $work" "--script /dev/zero" \
    "--settings $work/missing.json" "--track $work/missing.gpx"; do
    # shellcheck disable=SC2086  # the arguments are meant to split
    run --headless $args
    [[ $rc == 1 ]] || fail "'$args' exited with $rc, not 1: $out"
    if grep -qF "Try 'dinoroam --help'" <<<"$out"; then fail "'$args' was treated as a bad option: $out"; fi
done

run --headless --events "$work/no-folder/events.jsonl"
[[ $rc == 1 ]] || fail "an events file that can't be written exited with $rc, not 1"

echo "headless_basic: all checks passed"
