#!/usr/bin/env bash
# Frame times of the desktop window at the default place, 480 x 800 on llvmpipe under a private
# Xvfb: the map scene with its start-up advert and warning closed, the GPS wait and the first 25
# tiles, then a walk east across three tile columns while new tiles stream in. The window writes the time each frame took (events, World step, drawing,
# presenting) to DINOROAM_FRAME_LOG; this prints median, p95 and max for the walk and for the
# whole run, against the goals: median <= 33 ms and no frame over 100 ms while tiles stream in.
# Needs a release build: cmake --preset release -B build/h-client-rel
#   cmake --build build/h-client-rel --target dinoroam
#   BIN_DIR=build/h-client-rel/bin bash bench/client_frames.sh
# FRAMES_CSV=FILE keeps a copy of the frame log (per frame: cameras, draws, uploads, samples).
set -euo pipefail
cd "$(dirname "$0")/.."
bin_dir="${BIN_DIR:-build/bin}"
source tests/apps/app_script.bash
[[ -x "$bin" ]] || { echo "no $bin: build the release preset first"; exit 1; }
start_window

walk_start=12
python3 - "$work/walk.txt" "$walk_start" <<'PY'
import sys
# The default place, then a walk east: a fix every second, 35 m apart, for 45 s.
lat, lon = 37.7699, -122.4469
with open(sys.argv[1], "w") as f:
    f.write("wait-scene MapScene\npress TestAdCard.Close\nwait 1.5\n"
            "press UIMapController.CloseWarningPanel\n")
    f.write(f"wait {float(sys.argv[2]) - 1.5}\n")
    for i in range(45):
        f.write(f"fix {lat:.6f} {lon + 0.0004 * i:.6f} 5\nwait 1\n")
PY

DINOROAM_FRAME_LOG="$work/frames.csv" "$bin" --script "$work/walk.txt" --data-dir "$work/data" \
    --events "$work/events.jsonl" >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; echo "the run failed"; exit 1; }
[[ -z "${FRAMES_CSV:-}" ]] || cp "$work/frames.csv" "$FRAMES_CSV"
grep -h "the window smooths" "$work/out.txt" || true

python3 - "$work/frames.csv" "$work/events.jsonl" "$walk_start" <<'PY'
import csv, json, statistics, sys
frames = list(csv.DictReader(open(sys.argv[1])))
walk_start = float(sys.argv[3])
built = sum(1 for line in open(sys.argv[2])
            if json.loads(line).get("kind") == "tile" and json.loads(line).get("action") == "built")

def figures(rows):
    ms = sorted(float(r["ms"]) for r in rows)
    p95 = ms[min(len(ms) - 1, int(round(0.95 * (len(ms) - 1))))]
    return statistics.median(ms), p95, ms[-1], len(ms)

def show(name, rows):
    median, p95, worst, n = figures(rows)
    print(f"{name:<28} frames {n:5d}  median {median:6.2f} ms  p95 {p95:6.2f} ms  max {worst:6.2f} ms")
    return median, worst

whole = frames[1:]  # the first frame also opens the window's GL objects
walk = [r for r in frames if float(r["t"]) >= walk_start]
streaming = [r for r in walk if int(r["uploads"]) > 0]
print(f"tiles built: {built}")
show("whole run (after frame 0)", whole)
median, worst = show("walk (tiles streaming in)", walk)
show("walk frames with uploads", streaming)
ok = median <= 33 and worst <= 100
print(f"goal median <= 33 ms and max <= 100 ms during the walk: {'met' if ok else 'NOT met'}")
PY
