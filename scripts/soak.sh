#!/usr/bin/env bash
# make soak: a long headless run of the game on a scripted ride around San Francisco, judged at
# the end. The ride loops a square of three tiles a side through the map data (a fix every
# second, about 10 m apart, so tiles are built and let go all the time) and once a lap jumps
# far outside the data and back, re-centring the world on generated tiles and again on the
# real ones. Game time runs at the fixed 60 Hz step, much faster than real time.
#
# Passes when: the game exits 0 after the whole script; no error line is logged; the peak
# resident memory stays within the bound and stops growing once the first lap is done (it may
# grow at most SOAK_MAX_GROWTH_MB over the second half of the run); no tile is built twice without being let go between,
# and the tiles alive at the end are the map's window around the last fix and nothing more.
#   SOAK_MINUTES=20          minutes of game time
#   SOAK_MAX_RSS_MB=512      bound on the peak resident memory
#   SOAK_MAX_GROWTH_MB=32    bound on its growth over the second half of the run
#   SOAK_SEED=7              the run's random seed
#   BIN_DIR=build/bin        the release binaries (cmake --preset release)
#   SOAK_OUT=build/soak      where the script, events, output and memory samples stay
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${BIN_DIR:-build/bin}/dinoroam"
minutes="${SOAK_MINUTES:-20}"
max_rss_mb="${SOAK_MAX_RSS_MB:-512}"
max_growth_mb="${SOAK_MAX_GROWTH_MB:-32}"
seed="${SOAK_SEED:-7}"
out="${SOAK_OUT:-build/soak}"
[[ -x "$bin" ]] || { echo "soak: no $bin: build the release preset first (cmake --preset release)"; exit 1; }
[[ "$minutes" =~ ^[1-9][0-9]*$ ]] || { echo "soak: SOAK_MINUTES must be a whole number of minutes"; exit 2; }
for bound in "$max_rss_mb" "$max_growth_mb"; do
    [[ "$bound" =~ ^[0-9]+$ ]] || { echo "soak: memory bounds must be whole numbers of MiB"; exit 2; }
done
rm -rf "$out"
mkdir -p "$out"

python3 - "$out/ride.txt" "$minutes" <<'PY'
import math, sys

ZOOM = 16
def centre(x, y):  # geographic centre of z16 tile x, y
    n = 2 ** ZOOM
    lat = math.degrees(math.atan(math.sinh(math.pi * (1 - 2 * (y + 0.5) / n))))
    return lat, (x + 0.5) / n * 360 - 180

# The lap: tile centres of a square inside the San Francisco data, the far point well past the
# distance at which the world re-centres.
corners = [centre(*t) for t in [(10475, 25331), (10478, 25331), (10478, 25334), (10475, 25334)]]
far = (37.9600, -122.4300)
STEP_M = 10.0
M_PER_DEG = 111_320.0

def leg(a, b):
    dy = (b[0] - a[0]) * M_PER_DEG
    dx = (b[1] - a[1]) * M_PER_DEG * math.cos(math.radians(a[0]))
    steps = max(1, round(math.hypot(dx, dy) / STEP_M))
    return [(a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps) for i in range(steps)]

lap = []
for i, a in enumerate(corners):
    lap += leg(a, corners[(i + 1) % len(corners)])
    if i == 1:  # the excursion: a minute on generated tiles, then straight back
        lap += [(far[0], far[1] + 0.0001 * k) for k in range(60)]

seconds = int(sys.argv[2]) * 60
with open(sys.argv[1], "w") as f:
    f.write("# The soak ride, written by scripts/soak.sh\n")
    for second in range(seconds):
        lat, lon = lap[second % len(lap)]
        f.write(f"fix {lat:.6f} {lon:.6f} 5\nwait 1\n")
    # Time for the last tiles to arrive: workers run in real time, the script does not.
    f.write("wait 300\nquit\n")
PY

echo "soak: $minutes minutes of game time on $bin"
started=$(date +%s)
"$bin" --headless --script "$out/ride.txt" --events "$out/events.jsonl" --data-dir "$out/data" \
    --seed "$seed" --clock 2024-05-01T10:00 >"$out/output.txt" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT  # an interrupted soak leaves no game behind
# The kernel's peak resident size of the process (VmHWM), sampled until it is gone. A run
# slower than real time has hung and is stopped.
limit=$((minutes * 60 + 300))
: >"$out/memory.txt"
while kill -0 "$pid" 2>/dev/null; do
    if (($(date +%s) - started > limit)); then
        echo "soak: FAILED: the run is still going after ${limit}s of real time; stopping it"
        kill "$pid"
        wait "$pid" || true
        trap - EXIT
        exit 1
    fi
    kb=$(sed -nE 's/^VmHWM:[[:space:]]+([0-9]+) kB/\1/p' "/proc/$pid/status" 2>/dev/null || true)
    [[ -n "$kb" ]] && echo "$kb" >>"$out/memory.txt"
    sleep 0.2
done
set +e
wait "$pid"
rc=$?
set -e
trap - EXIT  # the game is gone; its id may be reused
took=$(($(date +%s) - started))
echo "soak: the run took ${took}s, exit code $rc"

python3 - "$out/events.jsonl" "$out/memory.txt" "$rc" "$max_rss_mb" "$max_growth_mb" <<'PY'
import json, math, sys
from collections import Counter

events_file, memory_file = sys.argv[1:3]
rc, max_rss_mb, max_growth_mb = (int(a) for a in sys.argv[3:6])
problems = []
if rc != 0:
    problems.append(f"the game exited with {rc}")
try:
    events = [json.loads(line) for line in open(events_file, encoding="utf-8")]
except (OSError, ValueError) as e:
    print(f"soak: FAILED: the events file is unreadable: {e}")
    sys.exit(1)

run = [e for e in events if e["kind"] == "run"]
if not run or run[-1].get("result") != "quit":
    problems.append(f"the script did not run to its end: {run[-1] if run else 'no run event'}")
errors = [e["msg"] for e in events if e["kind"] == "log" and e.get("level") == "error"]
if errors:
    problems.append(f"{len(errors)} error lines, the first: " + "; ".join(errors[:3]))
samples = [int(line) for line in open(memory_file) if line.strip()]
peak_mb = max(samples, default=0) / 1024
growth_mb = (samples[-1] - samples[len(samples) // 2]) / 1024 if samples else 0
if not samples:
    problems.append("no memory figure was read")
elif peak_mb > max_rss_mb:
    problems.append(f"peak resident memory {peak_mb:.0f} MiB is over {max_rss_mb} MiB")
elif growth_mb > max_growth_mb:
    problems.append(f"resident memory grew {growth_mb:.0f} MiB over the second half of the run, "
                    f"more than {max_growth_mb} MiB: something is kept that should go")

# Tiles: "built" when a tile is ready, "discarded" when it leaves the map (ready or still
# loading). A second build of a live tile means one was lost track of.
live, twice = set(), []
for e in (e for e in events if e["kind"] == "tile"):
    if e["action"] == "built":
        if e["name"] in live:
            twice.append(e["name"])
        live.add(e["name"])
    else:
        live.discard(e["name"])
if twice:
    problems.append(f"{len(twice)} tiles built again while alive: {sorted(set(twice))[:5]}")

# What is left must be the map's window around the last position (tiles ready within the
# 5 x 5 square around it, none outside the 7 x 7 square it keeps).
BUFFER = 2  # the map's tile buffer: tiles on each side of the player's tile
locations = [e for e in events if e["kind"] == "location"]
if locations:
    lat, lon = locations[-1]["lat"], locations[-1]["lon"]
    n = 2 ** 16
    cx = int((lon + 180) / 360 * n)
    cy = int((1 - math.asinh(math.tan(math.radians(lat))) / math.pi) / 2 * n)
    cells = {tuple(int(v) for v in name.split("-")[:2]) for name in live}
    window = {(cx + dx, cy + dy) for dx in range(-BUFFER, BUFFER + 1) for dy in range(-BUFFER, BUFFER + 1)}
    outside = [c for c in cells if max(abs(c[0] - cx), abs(c[1] - cy)) > BUFFER + 1]
    if outside:
        problems.append(f"{len(outside)} tiles alive outside the kept square, e.g. {outside[:3]}")
    if window - cells:
        problems.append(f"{len(window - cells)} tiles of the last window never arrived")
else:
    problems.append("no location event: the ride never moved the player")

kinds = Counter(e["kind"] for e in events)
actions = Counter(e["action"] for e in events if e["kind"] == "tile")
warnings = sum(1 for e in events if e["kind"] == "log" and e.get("level") == "warning")
game_minutes = (events[-1]["t"] if events else 0) / 60
print(f"soak: {game_minutes:.1f} game minutes, {run[-1]['frames'] if run else 0} frames, "
      f"{kinds['location']} locations, {kinds['origin']} origins, "
      f"tiles {actions['built']} built / {actions['discarded']} discarded / {len(live)} alive at the end, "
      f"{kinds['spawn']} spawns, {warnings} warnings, {len(errors)} errors, "
      f"peak resident memory {peak_mb:.0f} MiB ({growth_mb:+.1f} MiB over the second half)")
if problems:
    for p in problems:
        print(f"soak: FAILED: {p}")
    sys.exit(1)
print("soak: passed")
PY
