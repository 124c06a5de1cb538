#!/usr/bin/env bash
# A tile folder made to stall the map: the nine tiles round the start are a few kilobytes each
# that unpack into 800 000 points, and one more is a gzip bomb. The game refuses each with a
# line saying why, builds generated ground there and plays on; a second start does the same
# (nothing refused was kept anywhere).
set -euo pipefail
source "$(dirname "$0")/app_script.bash"

mkdir "$work/tiles"
python3 - "$work/tiles" <<'PY'
import gzip, math, os, sys
sys.path.insert(0, "tests/map")
from dense_tile import dense_tile
lat, lon, z = 37.7699, -122.4469, 16  # the default place
n = 2 ** z
x = int((lon + 180) / 360 * n)
y = int((1 - math.asinh(math.tan(math.radians(lat))) / math.pi) / 2 * n)
dense = dense_tile()
for dx in (-1, 0, 1):
    for dy in (-1, 0, 1):
        open(os.path.join(sys.argv[1], f"{z}-{x + dx}-{y + dy}.mvt"), "wb").write(dense)
open(os.path.join(sys.argv[1], f"{z}-{x + 2}-{y}.mvt"), "wb").write(gzip.compress(bytes(64 << 20)))
PY

cat >"$work/walk.txt" <<'SCRIPT'
scene MapScene
wait 1.5
press UIMapController.CloseWarningPanel
wait 8
quit
SCRIPT
for start in first second; do
    set +e
    timeout 300 "$bin" --headless --data-dir "$work/data" --script "$work/walk.txt" \
        --events "$work/$start.jsonl" --tiles "$work/tiles/{z}-{x}-{y}.mvt" --seed 1 \
        >"$work/$start.out" 2>&1
    rc=$?
    set -e
    [[ $rc == 0 ]] || fail "the $start start exited with $rc: $(tail -5 "$work/$start.out")"
    check_events "the $start start did not refuse the tiles" "$work/$start.jsonl" <<'PY'
dense = [m for m in logs if "is unreadable" in m and "more than 524288 points" in m]
bomb = [m for m in logs if "is unreadable" in m and "inflates beyond" in m]
assert len(dense) >= 9, ("each dense tile is refused with its reason", logs)
assert len(bomb) >= 1, ("the bomb is refused", logs)
commands = [e["command"] for e in events if e["kind"] == "script"]
assert commands[-1] == "quit", ("the script ran to its end", commands)
PY
done
