#!/usr/bin/env bash
# make soak: a long headless run of the game on a random play session around San Francisco
# (scripts/soak_session.py, seeded by SOAK_SEED): walking over the map data with taps and
# throws at dinosaurs, supply points, shop purchases and videos, lures, magic boots and the
# screen's panels, now and then a jump far outside the data and back that re-centres the world.
# The game checks its invariants after every frame (--check-invariants: holdings never
# negative, the map screen's state agreeing with its panels, no destroyed object still listed,
# only the map window's tiles held). Game time runs at the fixed 60 Hz step, much faster than
# real time.
#
# Passes when: the game exits 0 after the whole script; no error line is logged (a broken
# invariant is one); the invariants were checked on every frame; the peak resident memory
# stays within the bound and stops growing (it may grow at most SOAK_MAX_GROWTH_MB over the
# second half of the run); no tile is built twice without being let go between, and the tiles
# alive at the end are the map's window around the last fix and nothing more.
#   SOAK_MINUTES=120         minutes of game time
#   SOAK_MAX_RSS_MB=512      bound on the peak resident memory
#   SOAK_MAX_GROWTH_MB=32    bound on its growth over the second half of the run
#   SOAK_SEED=7              the session's and the game's random seed
#   SOAK_SETTLE=30           game seconds at the last place before the end
#   BIN_DIR=build/bin        the binaries (the release preset; the test suite uses its own)
#   SOAK_OUT=build/soak      where the script, events, output and memory samples stay
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${BIN_DIR:-build/bin}/dinoroam"
minutes="${SOAK_MINUTES:-120}"
max_rss_mb="${SOAK_MAX_RSS_MB:-512}"
max_growth_mb="${SOAK_MAX_GROWTH_MB:-32}"
seed="${SOAK_SEED:-7}"
settle="${SOAK_SETTLE:-30}"
out="${SOAK_OUT:-build/soak}"
[[ -x "$bin" ]] || { echo "soak: no $bin: build the release preset first (cmake --preset release)"; exit 1; }
[[ "$minutes" =~ ^[1-9][0-9]*$ ]] || { echo "soak: SOAK_MINUTES must be a whole number of minutes"; exit 2; }
for bound in "$max_rss_mb" "$max_growth_mb"; do
    [[ "$bound" =~ ^[0-9]+$ ]] || { echo "soak: memory bounds must be whole numbers of MiB"; exit 2; }
done
[[ "$seed" =~ ^[0-9]+$ && "$settle" =~ ^[0-9]+$ ]] ||
    { echo "soak: SOAK_SEED and SOAK_SETTLE must be whole numbers"; exit 2; }
rm -rf "$out"
mkdir -p "$out"

python3 scripts/soak_session.py "$out/session.txt" "$minutes" "$seed" "$settle"

echo "soak: $minutes minutes of game time on $bin"
started=$(date +%s)
"$bin" --headless --check-invariants --script "$out/session.txt" --events "$out/events.jsonl" \
    --data-dir "$out/data" --seed "$seed" --clock 2024-05-01T10:00 >"$out/output.txt" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT  # an interrupted soak leaves no game behind
# The kernel's peak resident size of the process (VmHWM), sampled until it is gone. A run
# slower than real time has hung and is stopped.
limit=$((minutes * 60 + settle + 300))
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
checked = [e for e in events if e["kind"] == "invariants"]
frames = run[-1].get("frames", 0) if run else 0
if not checked:
    problems.append("no invariants event: the game did not check its invariants")
elif checked[-1]["breaks"] or checked[-1]["frames"] < frames:
    problems.append(f"invariants checked on {checked[-1]['frames']} of {frames} frames, "
                    f"{checked[-1]['breaks']} breaks")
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
presses = [e for e in events if e["kind"] == "press"]
catches = Counter(e.get("result") for e in events if e["kind"] == "catch")
prefs = {}
for e in events:
    if e["kind"] == "prefs":
        prefs[e["key"]] = e.get("value")
actions = Counter(e["action"] for e in events if e["kind"] == "tile")
warnings = sum(1 for e in events if e["kind"] == "log" and e.get("level") == "warning")
game_minutes = (events[-1]["t"] if events else 0) / 60
print(f"soak: {game_minutes:.1f} game minutes, {run[-1]['frames'] if run else 0} frames, "
      f"{kinds['location']} locations, {kinds['origin']} origins, "
      f"tiles {actions['built']} built / {actions['discarded']} discarded / {len(live)} alive at the end, "
      f"{kinds['spawn']} spawns, {sum(p['found'] for p in presses)} of {len(presses)} presses "
      f"answered, catches {dict(catches)}, {kinds['lure']} lure and {kinds['boots']} boots events, "
      f"{kinds['state']} state changes, {kinds['panel']} panel events, holdings at the end: "
      f"{ {k: prefs.get(k) for k in ('User_coin', 'User_dinoball', 'User_LureCount', 'User_BootsCount')} }, "
      f"invariants checked on {checked[-1]['frames'] if checked else 0} frames, "
      f"{warnings} warnings, {len(errors)} errors, "
      f"peak resident memory {peak_mb:.0f} MiB ({growth_mb:+.1f} MiB over the second half)")
if problems:
    for p in problems:
        print(f"soak: FAILED: {p}")
    sys.exit(1)
print("soak: passed")
PY
