#!/usr/bin/env bash
# A dinosaur on the map is spotted at a glance (window, 480 x 800, private Xvfb): 40 m up the
# street it stands clearly taller on screen than the opening around the avatar is wide, and 8 m
# away it still leaves the avatar in sight. The same walk is played twice side by side, with a
# seed that puts a dinosaur on the start tile and with one that leaves the tile empty; what
# differs between the two pictures is the dinosaur. DINOROAM_SCREENSHOTS=DIR keeps the pictures.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
export TZ=UTC
start_window

# The first fix puts the origin on tile 10477-25332-16 (its centre 37.768544 -122.445374); seed 1
# puts a dinosaur 10 m east and 10 m north of that centre, seed 4 leaves the tile empty. The
# avatar then stands 40 m and 8 m south of the dinosaur, the camera looking north past it.
python3 - "$work" <<'PY'
import math, sys
work = sys.argv[1]
lat0, lon0 = 37.768543620921506, -122.44537353515625
m_lon = 1 / (111_320 * math.cos(math.radians(lat0)))
def at(north):
    return f"{lat0 + north / 111_320:.7f} {lon0 + 10 * m_lon:.7f}"
for seed in (1, 4):
    open(f"{work}/walk{seed}.txt", "w").write("\n".join([
        "wait-scene MapScene", "press TestAdCard.Close", "wait 0.5",
        "press UIMapController.CloseWarningPanel", "fix 37.770125 -122.444750 5", "wait 10",
        f"fix {at(-30)} 5", "wait 4", f"screenshot {work}/far{seed}.png",
        f"fix {at(2)} 5", "wait 4", f"screenshot {work}/near{seed}.png", "quit"]) + "\n")
PY
seeds=(1 4) pids=()
for seed in "${seeds[@]}"; do
    DINOROAM_FRAME_LOG="$work/frames$seed.csv" "$bin" --data-dir "$work/data$seed" \
        --script "$work/walk$seed.txt" --events "$work/events$seed.jsonl" --seed $seed \
        --settings "$fixed_map" \
        --clock 2024-03-07T12:00 >"$work/out$seed.txt" 2>&1 &
    pids+=($!)
done
for i in 0 1; do
    wait "${pids[$i]}" || { tail -20 "$work/out${seeds[$i]}.txt"; fail "a windowed walk failed"; }
done
cp "$work/far1.png" "$work/dinosaur-40m.png"
cp "$work/near1.png" "$work/dinosaur-8m.png"
keep_pictures "$work/dinosaur-40m.png" "$work/dinosaur-8m.png"

check_pictures "the dinosaur does not stand out on the map" <<'PY'
import csv

def spawned_on_start_tile(seed):
    events = [json.loads(line) for line in open(f"{work}/events{seed}.jsonl")]
    return any(e["kind"] == "spawn" and e["tile"] == "10477-25332-16" for e in events)
assert spawned_on_start_tile(1) and not spawned_on_start_tile(4), "the seeds no longer differ"

def picture(name):
    w, h, px = read_png(f"{work}/{name}.png")
    assert (w, h) == (480, 800), (name, w, h)
    return px

def far_apart(p, q, by=24):
    return max(abs(p[i] - q[i]) for i in range(3)) > by

# The map between the heads-up display's top panels and its buttons.
X0, Y0, X1, Y1 = 0, 140, 480, 590
def figure_box(name):
    """The largest connected patch where the two seeds' pictures differ: the dinosaur."""
    a, b = picture(f"{name}1"), picture(f"{name}4")
    changed = {(x, y) for y in range(Y0, Y1) for x in range(X0, X1)
               if far_apart(a[y * 480 + x], b[y * 480 + x])}
    best, seen = [], set()
    for start in changed:
        if start in seen:
            continue
        seen.add(start)
        patch, todo = [], [start]
        while todo:
            x, y = todo.pop()
            patch.append((x, y))
            for n in ((x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                if n in changed and n not in seen:
                    seen.add(n)
                    todo.append(n)
        best = max(best, patch, key=len)
    assert best, f"no dinosaur in the {name} pictures"
    return (min(x for x, _ in best), min(y for _, y in best),
            max(x for x, _ in best), max(y for _, y in best))

def opening_width(name):
    """The opening's glassy rim: pixels of a checkerboard, unlike both neighbours each way while
    those match; its span across the screen around the avatar."""
    px = picture(name)
    p = lambda x, y: px[y * 480 + x]
    xs = []
    for y in range(290, 520):
        for x in range(100, 380):
            c, l, r, u, d = p(x, y), p(x - 1, y), p(x + 1, y), p(x, y - 1), p(x, y + 1)
            if (far_apart(c, l) and far_apart(c, r) and not far_apart(l, r, 6) and
                    far_apart(c, u) and far_apart(c, d) and not far_apart(u, d, 6)):
                xs.append(x)
    assert len(xs) > 200, f"no opening around the avatar in {name}: {len(xs)} rim pixels"
    xs.sort()
    return xs[len(xs) * 99 // 100] - xs[len(xs) // 100]

x0, y0, x1, y1 = figure_box("far")
tall, ring = y1 - y0 + 1, opening_width("far4")
print(f"40 m: the dinosaur is {tall} px tall, the opening around the avatar {ring} px wide")
assert tall >= 1.3 * ring, (tall, ring)

# 8 m away the dinosaur stands behind the avatar, larger than at 40 m, and the avatar shows.
nx0, ny0, nx1, ny1 = figure_box("near")
print(f"8 m: the dinosaur is {ny1 - ny0 + 1} px tall")
assert ny1 - ny0 > tall, (ny1 - ny0, tall)
frames = list(csv.DictReader(open(f"{work}/frames1.csv")))
near = [float(r["avatar_hidden"]) for r in frames[-60:]]
assert all(0 <= h <= 0.2 for h in near), f"the avatar is hidden beside the dinosaur: {near}"
PY
echo "figure size: ok"
