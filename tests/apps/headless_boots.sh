#!/usr/bin/env bash
# Magic boots headless: the label shows 02:59 at once, the arrow keys walk the avatar, a second
# press only clicks, and at 179 s the label reads 00:00 and the avatar returns to where the
# boots were put on; then the next press puts the last pair on.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"

cat >"$work/boots.txt" <<'SCRIPT'
scene MapScene
fix 37.7745 -122.4300 5
wait 10
press UIMapController.UseMagicBoots
key right 4
press UIMapController.UseMagicBoots
wait 176
press UIMapController.UseMagicBoots
wait 1
quit
SCRIPT
run_game_ok "the boots run" --headless --data-dir "$work/data" --script "$work/boots.txt" \
    --events "$work/events.jsonl" --seed 5

check_events "the boots went wrong" "$work/events.jsonl" <<'PY'
boots_at, _, third = [e["t"] for e in events if e["kind"] == "press"]
boots = [e for e in events if e["kind"] == "boots"]
assert [e["on"] for e in boots] == [True, False, True], boots
on, off, _ = boots
counts = [e["value"] for e in events if e["kind"] == "prefs" and e["key"] == "User_BootsCount"]
assert counts == [1, 0], counts

labels = [(e["t"], e["text"]) for e in events
          if e["kind"] == "label" and e["name"] == "MagicBootsTimeLabel" and e["t"] >= boots_at]
assert labels[0][1] == "02:59" and labels[0][0] - boots_at < 0.05, labels[:2]
end = [t for t, text in labels if text == "00:00"]
assert end and abs(end[0] - boots_at - 179) < 0.05, end
assert abs(off["t"] - end[0]) < 0.05 and end[0] < third, (off, end, third)

# The keys walked the avatar east; at the end it went back to the spot of the boots.
moves = [e for e in events if e["kind"] == "location" and boots_at <= e["t"] < end[0]]
assert moves and moves[-1]["lon"] > on["lon"] + 1e-5, moves[-1:]
back = [e for e in events if e["kind"] == "location" and e["t"] >= end[0]]
assert back and abs(back[0]["lat"] - on["lat"]) < 1e-7 and abs(back[0]["lon"] - on["lon"]) < 1e-7, (back[:1], on)

PY
echo "headless boots: ok"
