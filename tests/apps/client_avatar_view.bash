#!/usr/bin/env bash
# The avatar stays in sight: one walk of 60 s from the default place in the window (480 x 800,
# llvmpipe under a private Xvfb), a fix a second. WALK is north, east, south, west (straight
# lines at walking pace) or track (a GPX track replayed, zigzagging through the blocks around
# the place). The window counts, each frame, the share of the avatar's pixels the scene hides;
# the walk fails when more than 5 % of its frames hide more than 20 % of the avatar.
# The window draws only the avatar's box on screen, as fast as it can (DINOROAM_AVATAR_VIEW_ONLY),
# which measures each frame as a whole picture would; given SHOTS, a folder, it draws whole
# pictures at the game's pace and keeps three of them there. One ctest a walk.
# Usage: DINOROAM_BIN_DIR=build/dev/bin bash tests/apps/client_avatar_view.bash WALK [SHOTS]
set -euo pipefail
walk=${1:?a walk: north, east, south, west or track}
shots=${2:-}
source "$(dirname "$0")/app_script.bash"
start_window

walk_start=5
python3 - "$walk" "$work" "$walk_start" "$shots" <<'PY'
import math, sys
walk, work, walk_start, shots = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
lat0, lon0 = 37.7699, -122.4469  # the default place
m_lat = 1 / 111_320
m_lon = 1 / (111_320 * math.cos(math.radians(lat0)))
step = 1.5  # metres a second
heading = {"north": (1, 0), "east": (0, 1), "south": (-1, 0), "west": (0, -1)}
def point(i):
    if walk in heading:
        n, e = heading[walk]
        return lat0 + n * step * i * m_lat, lon0 + e * step * i * m_lon
    # The track: 15 s legs turning left and right, north-east across the blocks.
    n = e = 0.0
    for k in range(i):
        leg = (k // 15) % 2
        if leg == 0: e += step
        else: n += step
    return lat0 + n * m_lat, lon0 + e * m_lon
# The map behind its start-up advert and warning, both closed, then the walk.
lines = ["wait-scene MapScene", "press TestAdCard.Close", "wait 0.5",
         "press UIMapController.CloseWarningPanel", f"fix {lat0:.6f} {lon0:.6f} 5",
         f"wait {walk_start}"]
if walk == "track":
    with open(f"{work}/walk.gpx", "w") as f:
        f.write('<?xml version="1.0"?>\n<gpx version="1.1"><trk><trkseg>\n')
        for i in range(61):
            lat, lon = point(i)
            f.write(f'<trkpt lat="{lat:.7f}" lon="{lon:.7f}">'
                    f'<time>2024-06-01T12:{i // 60:02d}:{i % 60:02d}Z</time></trkpt>\n')
        f.write("</trkseg></trk></gpx>\n")
    lines.append("wait 60")
else:
    for i in range(1, 61):
        lat, lon = point(i)
        lines += [f"fix {lat:.6f} {lon:.6f} 5", "wait 1"]
        if shots and i % 20 == 0:
            lines.append(f"screenshot {shots}/{walk}-{i}s.png")
open(f"{work}/walk.txt", "w").write("\n".join(lines) + "\n")
PY
track=()
[[ $walk == track ]] && track=(--track "$work/walk.gpx")
# The window draws only what the measure needs unless the walk keeps pictures.
view_only=1
[[ -n $shots ]] && mkdir -p "$shots" && view_only=0
set +e
DINOROAM_AVATAR_VIEW_ONLY=$view_only DINOROAM_FRAME_LOG="$work/frames.csv" \
    "$bin" --data-dir "$work/data" --script "$work/walk.txt" --clock 2024-06-01T12:00:00 \
    "${track[@]}" ${shots:+--screenshot "$shots/$walk-end.png"} >"$work/out.txt" 2>&1
rc=$?
set -e
[[ $rc == 0 ]] || { tail -20 "$work/out.txt"; fail "the $walk walk exited with $rc"; }

python3 - "$work/frames.csv" "$walk" "$walk_start" <<'PY'
import csv, sys
frames = list(csv.DictReader(open(sys.argv[1])))
# The walk's clock starts with the map: the first frame that drew the avatar.
start = next((float(r["t"]) for r in frames if float(r["avatar_hidden"]) >= 0), 0.0)
rows = [r for r in frames if float(r["t"]) >= start + float(sys.argv[3])]
walk = sys.argv[2]
if len(rows) < 60 * 50:
    sys.exit(f"FAIL: the {walk} walk drew only {len(rows)} frames")
# A frame that did not draw the avatar at all (-1) hid it wholly.
hidden = [float(r["avatar_hidden"]) for r in rows]
hidden = [1.0 if h < 0 else h for h in hidden]
share = sum(h > 0.2 for h in hidden) / len(hidden)
worst = max(hidden)
print(f"{walk}: {len(hidden)} frames, {100 * share:.1f} % of them hide more than 20 % of the "
      f"avatar (most hidden: {100 * worst:.0f} %)")
if share > 0.05:
    sys.exit(f"FAIL: the avatar was more than 20 % hidden in {100 * share:.1f} % of the frames")
PY
