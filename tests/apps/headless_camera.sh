#!/usr/bin/env bash
# The map camera headless: a one-finger drag a quarter turn around the avatar turns the camera
# a quarter turn, and the wheel zooms it in and out again, the tilt following the distance.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"

# A fix at once keeps the no-location panel away; the avatar stands in the middle of the
# 1080 x 1920 screen.
cat >"$work/orbit.txt" <<'SCRIPT'
scene MapScene
fix 37.7745 -122.4300 5
wait 10
drag 840 960 540 1260 1
wait 0.5
scroll 3
wait 0.5
scroll -1
wait 0.5
quit
SCRIPT
run_game_ok "the orbit run" --headless --data-dir "$work/data" --script "$work/orbit.txt" \
    --events "$work/events.jsonl" --seed 3

check_events "the camera did not follow the drag and the wheel" "$work/events.jsonl" <<'PY'
camera = [e for e in events if e["kind"] == "camera"]
assert len(camera) == 3, camera
turned, nearer, back = camera
assert abs(turned["heading"] - 90) < 3, turned
assert abs(turned["distance"] - 75) < 1e-3, turned
# Three notches in: 3 x (160 - 25) / 25 = 16.2 units nearer, looking lower across the streets.
assert abs(nearer["distance"] - 58.8) < 1e-3 and nearer["tilt"] < turned["tilt"], (turned, nearer)
assert abs(back["distance"] - 64.2) < 1e-3 and abs(back["heading"] - turned["heading"]) < 1e-6, back
PY
echo "headless camera: ok"
