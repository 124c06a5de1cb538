#!/usr/bin/env bash
# The map scene headless: no fix for 8 s gives the no-location panel once and the fallback
# place with its 25 tiles and their animals; a fix inside the data hides the panel, moves the
# origin to its tile's centre and rebuilds the tiles keeping the remembered animals; a fix more
# than 20 000 units away re-centres. Also the script's location commands refusing bad words.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"

cat >"$work/walk.txt" <<'SCRIPT'
scene MapScene
wait 40
fix 37.7745 -122.4300 70
wait 40
fix 37.9600 -122.4300 5
wait 3
quit
SCRIPT
run_game_ok "the walk" --headless --data-dir "$work/data" --script "$work/walk.txt" \
    --events "$work/events.jsonl" --seed 11

check_events "the events of the walk are wrong" "$work/events.jsonl" <<'PY'
import math

def tile_centre(lat, lon, z=16):
    n = 2 ** z
    x = int((lon + 180) / 360 * n)
    y = int((1 - math.asinh(math.tan(math.radians(lat))) / math.pi) / 2 * n)
    clat = math.degrees(math.atan(math.sinh(math.pi * (1 - 2 * (y + 0.5) / n))))
    return clat, (x + 0.5) / n * 360 - 180, f"{x}-{y}-16"

def near(a, b):
    return abs(a - b) < 1e-6

fix_times = [e["t"] for e in events if e["kind"] == "script" and e["command"] == "fix"]
assert len(fix_times) == 2, fix_times
first_fix, far_fix = fix_times[0], fix_times[1]

panel = [(e["t"], e["active"]) for e in events if e["kind"] == "panel" and e["name"] == "Panel_NoGps"]
assert [a for _, a in panel] == [True, False], panel
assert 8 <= panel[0][0] < 8.5 and panel[1][0] >= first_fix, panel

origins = [e for e in events if e["kind"] == "origin"]
assert len(origins) == 3, origins
for origin, (lat, lon) in zip(origins, [(37.7699, -122.4469), (37.7745, -122.4300), (37.96, -122.43)]):
    clat, clon, _ = tile_centre(lat, lon)
    assert near(origin["lat"], clat) and near(origin["lon"], clon), (origin, clat, clon)

def window(start, end):
    built = {e["name"] for e in events if e["kind"] == "tile" and e["action"] == "built" and start <= e["t"] < end}
    spawns = {e["tile"]: e for e in events if e["kind"] == "spawn" and start <= e["t"] < end}
    return built, spawns

built1, spawns1 = window(0, first_fix)
built2, spawns2 = window(first_fix, far_fix)
assert len(built1) == 25 and len(built2) == 25, (len(built1), len(built2))
assert set(spawns1) <= built1 and 12 <= len(spawns1) <= 25, spawns1
assert not any(s["remembered"] for s in spawns1.values())
home = tile_centre(37.7699, -122.4469)[2]
if home in spawns1:  # the origin tile's animal stands 10 east, 10 north of it
    assert (spawns1[home]["x"], spawns1[home]["z"]) == (10, 10), spawns1[home]
kept = built1 & built2
assert kept, "the two windows share no tile"
for name in kept:
    assert (name in spawns1) == (name in spawns2), name
    if name in spawns1:
        assert spawns2[name]["remembered"] and spawns2[name]["dino_id"] == spawns1[name]["dino_id"], name

assert "[LocationManager] too far from origin, reset." in logs
assert any(m.startswith("Distance from origin: ") and float(m.split(": ")[1]) > 20000 for m in logs)
locations = [e for e in events if e["kind"] == "location"]
assert locations and near(locations[-1]["lat"], 37.96), locations[-1]
PY

while IFS='|' read -r line message; do
    printf 'scene MapScene\n%s\n' "$line" >"$work/bad.txt"
    run_game --headless --data-dir "$work/data" --script "$work/bad.txt"
    [[ $rc == 2 ]] || fail "'$line' exited with $rc, not 2: $out"
    grep -qF -- "$message" <<<"$out" || fail "'$line' did not say \"$message\": $out"
done <<'CASES'
fix 37.7|fix LAT LON [ACCURACY_M]
fix north 3|LAT must be a number, got 'north'
gps sideways|gps wants off, initializing or failed, got 'sideways'
fix 95 0|fix LAT LON must lie on the globe
fix 10 180.5|fix LAT LON must lie on the globe
key zz 1|KEY must be a key name
CASES

run_game --headless --data-dir "$work/data" --track "$work/none.gpx"
[[ $rc == 1 ]] || fail "a missing track exited with $rc, not 1: $out"
grep -qF "none.gpx can't be used" <<<"$out" || fail "the missing track was not named: $out"

echo "headless_location: all checks passed"
