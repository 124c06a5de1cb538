#!/usr/bin/env bash
# The lure headless: it lands 5 to 10 units from the avatar on both axes, its dinosaur appears
# there 10.0 s after the use and is gone at 20.0 s; a second press meanwhile only clicks.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"

cat >"$work/lure.txt" <<'SCRIPT'
scene MapScene
fix 37.7745 -122.4300 5
wait 10
press UIMapController.UseLure
wait 3
press UIMapController.UseLure
wait 18
quit
SCRIPT
run_game_ok "the lure run" --headless --data-dir "$work/data" --script "$work/lure.txt" \
    --events "$work/events.jsonl" --seed 5

check_events "the lure went wrong" "$work/events.jsonl" <<'PY'
presses = [e["t"] for e in events if e["kind"] == "press"]
lure_at, _ = presses
lure = [e for e in events if e["kind"] == "lure"]
assert [e["action"] for e in lure] == ["placed", "dino", "gone"], lure
placed, dino, gone = lure
assert abs(placed["t"] - lure_at) < 0.05 and abs(dino["t"] - lure_at - 10) < 0.05, lure
assert abs(gone["t"] - lure_at - 20) < 0.05, lure
assert (dino["x"], dino["z"]) == (placed["x"], placed["z"]), lure
for a in ("x", "z"):
    assert 5 <= abs(placed[a] - placed["avatar_" + a]) <= 10, placed
counts = [e["value"] for e in events if e["kind"] == "prefs" and e["key"] == "User_LureCount"]
assert counts == [1], counts
PY
echo "headless lure: ok"
