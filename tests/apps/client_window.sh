#!/usr/bin/env bash
# The game in its window on a private Xvfb (llvmpipe): the map at the fallback place after the
# GPS wait, then after a fix elsewhere in the shipped data. Each screenshot must be a real
# picture (the window's size, many colours, not one colour), and the two must differ. Also: F12
# writes a picture into the data folder, a screenshot that cannot be written fails the run, and
# a headless run passes over `screenshot` lines with a warning.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
start_window

# Runs the windowed game; sets $rc and $out.
run() { run_game --data-dir "$work/data" "$@"; }
check_picture() {
    check_screenshot "$1" "$1"
    local top
    top=$(field "$shot_stats" top_share)
    python3 -c "import sys; sys.exit(not float(sys.argv[1]) < 0.8)" "$top" ||
        fail "$1 is nearly one colour: $shot_stats"
}

cat >"$work/walk.txt" <<'SCRIPT'
# The map comes up behind the start-up scenes and the loading screen's advert is closed; the
# GPS wait runs out and the fallback place's tiles arrive.
wait-scene MapScene
press TestAdCard.Close
wait 11
screenshot WORK/fallback.png
# A fix at Buena Vista Park, also in the shipped San Francisco data.
fix 37.7685 -122.4432 5
wait 8
key f12 0.1
SCRIPT
sed -i "s|WORK|$work|" "$work/walk.txt"
run --script "$work/walk.txt" --events "$work/events.jsonl" --screenshot "$work/moved.png"
[[ $rc == 0 ]] || fail "the windowed run exited with $rc: $out"
check_picture "$work/fallback.png"
check_picture "$work/moved.png"
changed=$(field "$(png diff "$work/fallback.png" "$work/moved.png")" changed_share)
python3 -c "import sys; sys.exit(not float(sys.argv[1]) > 0.1)" "$changed" ||
    fail "the picture barely changed after the fix (share $changed)"
check_events "the events do not show the map scene with its tiles" "$work/events.jsonl" <<'PY'
scenes = [e["name"] for e in events if e["kind"] == "scene"]
built = [e for e in events if e["kind"] == "tile" and e.get("action") == "built"]
sys.exit(not ("MapScene" in scenes and len(built) >= 25))
PY
ls "$work/data"/dinoroam-*.png >/dev/null 2>&1 || fail "F12 wrote no picture into the data folder"
check_picture "$(ls "$work/data"/dinoroam-*.png | head -1)"
grep -q "F12 saves a screenshot into $work/data" <<<"$out" || fail "the window did not say where F12 saves: $out"

# Played by hand, the run ends when its window closes (SDL turns a SIGTERM into the close) and
# the events file says so.
"$bin" --data-dir "$work/data" --events "$work/hand.jsonl" >"$work/hand.log" 2>&1 &
hand=$!
for _ in $(seq 1200); do
    grep -q '"MapScene"' "$work/hand.jsonl" 2>/dev/null && break
    sleep 0.1
done
kill -TERM "$hand"
wait "$hand" || fail "the run played by hand exited with $?: $(cat "$work/hand.log")"
check_events "closing the window wrote no run event: $(tail -3 "$work/hand.jsonl")" \
    "$work/hand.jsonl" <<'PY'
runs = [i for i, e in enumerate(events) if e["kind"] == "run"]
# The run's end comes last; only log lines of the shutdown (a service stopping) may follow it.
assert len(runs) == 1, runs
end = events[runs[0]]
assert end["result"] == "closed" and end["frames"] > 0, end
assert all(e["kind"] == "log" for e in events[runs[0] + 1:]), events[runs[0] + 1:]
PY

printf 'wait 0.2\nscreenshot %s/no-such-folder/shot.png\n' "$work" >"$work/bad.txt"
run --script "$work/bad.txt"
[[ $rc == 1 ]] || fail "a screenshot that could not be written ended the run with $rc, not 1"
grep -q "no-such-folder/shot.png" <<<"$out" || fail "the failed screenshot was not named: $out"

run --headless --script "$work/bad.txt"
[[ $rc == 0 ]] || fail "a headless run with a screenshot line exited with $rc: $out"
grep -q "headless run draws no pictures" <<<"$out" || fail "the headless run said nothing: $out"
echo "client window: ok"
