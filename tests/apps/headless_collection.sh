#!/usr/bin/env bash
# The collection and the AR pet viewer, headless, for a player who has caught one kind: the
# collection shows it caught and the rest unseen, its info panel names it with its catch date,
# the AR viewer opens with its help shown by itself on the first visit only, a photo is taken
# and shared (the share folder gets the picture and the text), and the back control returns to
# the map.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
source "$(dirname "$0")/ar_walk.bash"
# A store in which kind 4 was caught on 7 March 2024.
write_store "('DinosaurId4', 0, 1), ('CatchTime4', 2, '3/7/2024')"

{
    cat <<'SCRIPT'
scene MapScene
wait 1
press UIMapController.CloseWarningPanel
wait 0.5
SCRIPT
    ar_walk_steps
    ar_open_steps
    cat <<'SCRIPT'
press ARCameraControl.Back
wait 1
quit
SCRIPT
} >"$work/visit.txt"
"$bin" --headless --data-dir "$work/data" --script "$work/visit.txt" --events "$work/events.jsonl" \
    --clock 2024-03-08T10:00 >"$work/out.txt" 2>&1 || fail "the run failed: $(tail -20 "$work/out.txt")"

check_ar_walk "the AR viewer went wrong" "$work/events.jsonl" 4
check_events "the events file is wrong" "$work/events.jsonl" <<'PY'
def panel_changes(name):
    return [e["active"] for e in events if e["kind"] == "panel" and e["name"] == name]
presses = [e for e in events if e["kind"] == "press"]
missing = [e["operation"] for e in presses if not e["found"]]
assert not missing, f"presses found nothing: {missing}"
assert panel_changes("DinoInfoPanel")[:2] == [True, False], panel_changes("DinoInfoPanel")
assert panel_changes("Panel_AR") == [True, False, True, False], panel_changes("Panel_AR")
labels = {e["name"]: e["text"] for e in events if e["kind"] == "label"}
states = [e["map_state"] for e in events if e["kind"] == "state"]
assert "OnAR" in states and states[-1] == "OnMap", states
errors = [e["msg"] for e in events if e["kind"] == "log" and e["level"] == "error"]
assert not errors, errors
PY
echo "collection and AR viewer: ok"
