#!/usr/bin/env bash
# The phone's date changed by hand while playing, headless, with the script's clock command.
# A supply point used and then the clock set back three days: when its tile is built again the
# point cools for its 30 s from then, not for three days. Used again and the clock set forward
# three days: built again, it is ready at once. Game time is not moved by either.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
export TZ=UTC

# In reach of the supply point "-122.4447_37.7702" of the home tile (55 m east and 176 m north
# of its origin; the point stands at about (55, 184)); far away re-centres the world.
near_supply="37.77012463892013 -122.44474851455188"
far_away="37.9600 -122.4300"
cat >"$work/jump.txt" <<SCRIPT
scene MapScene
fix $near_supply 5
wait 8
tap-object Markers1
press UIMapController.HideAdsRes
clock -3d
fix $far_away 5
wait 10
fix $near_supply 5
wait 70
tap-object Markers1
press UIMapController.HideAdsRes
clock +3d
fix $far_away 5
wait 10
fix $near_supply 5
wait 10
quit
SCRIPT
run_script jump --data-dir "$work/data" --seed 1 --clock 2024-03-07T12:00
check_events "the events of the clock jumps are wrong" "$work/jump.jsonl" <<'PY'
place = "-122.4447_37.7702"
taps = at("map_tap", tag="Markers1")
assert len(taps) == 2, taps
back_use, forward_use = taps[0]["t"], taps[1]["t"]
marks = at("marker", placeid=place)
assert len(at("reward")) == 2, at("reward")
assert any("clock -3d: the wall clock reads 2024-03-04T12:00" in m for m in logs), logs
assert any("its cooldown counts from now" in m for m in logs), "the set-back clock is not said"

# Set back: made again cooling, ready again some 30 s after it is seen again (a camera may
# take a while to see it), not three days later.
between = [m for m in marks if back_use <= m["t"] < forward_use]
assert between and not between[0]["ready"], between
ready = [m for m in between if m["ready"]]
assert ready, ("never ready again after the clock was set back", between)
returned = at("script", line=9)
assert returned, "the walk back was not played"
assert 30 <= ready[0]["t"] - returned[0]["t"] <= 65, (ready[0], returned[0])

# Set forward: the point made again is ready at once.
after = [m for m in marks if m["t"] >= forward_use]
assert after and not after[0]["ready"], after  # the use itself
first_ready = next((m for m in after if m["ready"]), None)
assert first_ready and first_ready["t"] - forward_use < 30, (first_ready, forward_use)
PY
echo "headless clock jump: ok"
