#!/usr/bin/env bash
# Taps and reach on the map, headless. Out of reach a dinosaur answers with the distance
# prompt; walked into its range with one ball it opens the shop; a ready supply point in reach
# pays 3 balls or 5 coins and cools down, and a tap in the next frame is told "later"; with
# the balls paid the dinosaur opens the catch screen (OnCatch, banner hidden) and its tile does
# not bring it back when rebuilt. After a restart (same data folder) the point is still cooling
# and turns ready no sooner than 30 s after its use. Also: tap-object with nothing of its kind on screen fails.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
export TZ=UTC
run() {  # run SCRIPT EVENTS CLOCK
    run_game --headless --data-dir "$work/data" --script "$1" --events "$2" --seed 1 --clock "$3"
}

# The home tile (origin) and where things stand on it, in world metres east (x) and north (z).
read -r home_lat home_lon <<<"37.768543620921484 -122.44537353515625"
geo() {  # geo X Z: the latitude and longitude of a world point of the home origin
    python3 - "$home_lat" "$home_lon" "$1" "$2" <<'PY'
import math, sys
R = 6378137.0
olat, olon, x, z = map(float, sys.argv[1:])
k = math.cos(math.radians(olat))
mx = R * math.radians(olon) + x / k
my = R * math.log(math.tan(math.pi / 4 + math.radians(olat) / 2)) + z / k
print(math.degrees(2 * math.atan(math.exp(my / R)) - math.pi / 2), math.degrees(mx / R))
PY
}
near_dino=$(geo 7 7)        # the home tile's dinosaur stands at (10, 10)
near_supply=$(geo 55 176)   # the supply point "-122.4447_37.7702" stands at about (55, 184)
far_away="37.9600 -122.4300"

printf 'quit\n' >"$work/create.txt"
run "$work/create.txt" "$work/create.jsonl" 2024-03-07T12:00
[[ $rc == 0 ]] || fail "the first start exited with $rc: $out"
sqlite3 "$work/data/preferences.sqlite3" \
    "INSERT OR REPLACE INTO preferences (key, type, value) VALUES ('User_dinoball', 0, 1)"

cat >"$work/a.txt" <<SCRIPT
scene MapScene
fix $home_lat $home_lon 5
wait 12
tap-object Dino
press UIMapController.HideTryLater
fix $near_dino 5
wait 5
tap-object Dino
press UIMapController.CloseShop
wait 1
press TestAdCard.Close
fix $near_supply 5
wait 8
tap-object Markers1
tap-object Markers1
press UIMapController.HideTryLater
wait 3
fix $near_dino 5
wait 8
tap-object Dino
fix $far_away 5
wait 10
fix $near_dino 5
wait 15
quit
SCRIPT
run "$work/a.txt" "$work/a.jsonl" 2024-03-07T12:00
[[ $rc == 0 ]] || fail "the first walk exited with $rc: $out"

use=$(check_events "the events of the first walk are wrong" "$work/a.jsonl" <<'PY'
taps = [e for e in events if e["kind"] == "map_tap"]
def after(t, kind, **match):
    return [e for e in events if e["kind"] == kind and e["t"] >= t and
            all(e.get(k) == v for k, v in match.items())]
def first(t, kind, **match):
    found = after(t, kind, **match)
    assert found, (kind, match, t)
    return found[0]

assert [t["tag"] for t in taps] == ["Dino", "Dino", "Markers1", "Markers1", "Dino"], taps
distance, shop, use, later, catch = taps
# Out of reach: the distance prompt, nothing else.
assert first(distance["t"], "panel", name="ShowPrompt", active=True)["t"] - distance["t"] < 0.1
# In reach with one ball: the shop.
reach = [e for e in events if e["kind"] == "reach" and e["type"] == "DINO"]
assert reach and reach[0]["reachable"] and reach[0]["t"] < shop["t"], reach
assert first(shop["t"], "panel", name="ShopPanel", active=True)["t"] - shop["t"] < 0.1
assert not after(distance["t"], "state", map_state="OnCatch") or \
    first(distance["t"], "state", map_state="OnCatch")["t"] >= catch["t"]
# The ready supply point pays once and cools down; the next tap hears "later".
rewards = after(0, "reward")
assert len(rewards) == 1 and use["t"] <= rewards[0]["t"] < later["t"], rewards
paid = rewards[0]
assert (paid["what"], paid["amount"]) in (("balls", 3), ("coins", 5)), paid
key = "User_dinoball" if paid["what"] == "balls" else "User_coin"
assert any(e["kind"] == "prefs" and e["key"] == key for e in after(use["t"], "prefs")), key
cooling = first(use["t"], "marker", ready=False)
assert cooling["placeid"] == "-122.4447_37.7702" and cooling["t"] - use["t"] < 0.1, cooling
stored = first(use["t"], "prefs", key="Pois_-122.4447_37.7702")
assert first(later["t"], "panel", name="ShowPrompt", active=True)["t"] - later["t"] < 0.1
# Two or more balls (one, plus the three paid): the catch screen, the banner hidden, and the
# tile does not bring the dinosaur back when it is built again.
assert paid["what"] == "balls", "this walk needs the ball reward; pick another seed"
state = first(catch["t"], "state")
assert state["map_state"] == "OnCatch" and state["t"] - catch["t"] < 0.1, state
assert first(catch["t"], "panel", name="TestAdBannerTop", active=False)["t"] - catch["t"] < 0.1
home = "10477-25332-16"
spawns = [e for e in events if e["kind"] == "spawn" and e["tile"] == home]
assert spawns and spawns[0]["t"] < catch["t"], spawns
rebuilt = [e for e in events if e["kind"] == "tile" and e["name"] == home and e["t"] > catch["t"]
           and e["action"] == "built"]
assert rebuilt, "the home tile was not built again"
assert all(s["t"] < catch["t"] for s in spawns), spawns
print(use["t"])
PY
)

# The restart, the clock 5 s after the use: the point is made cooling and turns ready no
# sooner than 30 s after its use; a tap while it cools hears "later".
clock_b=$(python3 -c "import datetime,sys; print((datetime.datetime(2024,3,7,12) + datetime.timedelta(seconds=float(sys.argv[1]) + 5)).strftime('%Y-%m-%dT%H:%M:%S'))" "$use")
cat >"$work/b.txt" <<SCRIPT
scene MapScene
fix $near_supply 5
wait 8
tap-object Markers1
press UIMapController.HideTryLater
wait 30
quit
SCRIPT
run "$work/b.txt" "$work/b.jsonl" "$clock_b"
[[ $rc == 0 ]] || fail "the second walk exited with $rc: $out"
check_events "the events after the restart are wrong" "$work/b.jsonl" "$use" <<'PY'
use = float(sys.argv[2])
used_at = use - int(use + 5)  # the use, on this run's game clock (it started at a whole second)
marks = [e for e in events if e["kind"] == "marker" and e["placeid"] == "-122.4447_37.7702"]
assert [m["ready"] for m in marks] == [False, True], marks
# Never before its 30 s; its countdown runs while it is on screen, which takes a few seconds.
ready_after = marks[1]["t"] - used_at
assert 30 <= ready_after <= 40, ready_after
taps = [e for e in events if e["kind"] == "map_tap"]
assert [t["tag"] for t in taps] == ["Markers1"] and taps[0]["t"] < marks[1]["t"], taps
assert any(e["kind"] == "panel" and e["name"] == "ShowPrompt" and e["active"] and
           0 <= e["t"] - taps[0]["t"] < 0.1 for e in events)
assert not any(e["kind"] == "reward" for e in events)
PY

# Nothing of that kind on screen: the run fails with exit 1 and says why.
printf 'scene MapScene\ntap-object NoSuchThing\nwait 1\n' >"$work/none.txt"
run "$work/none.txt" "$work/none.jsonl" 2024-03-07T12:00
[[ $rc == 1 ]] || fail "tap-object with nothing on screen exited with $rc"
grep -q "no object tagged or named 'NoSuchThing' is on screen" <<<"$out" ||
    fail "tap-object with nothing on screen did not say why: $out"
echo "headless reach: ok"
