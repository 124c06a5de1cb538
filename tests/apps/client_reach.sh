#!/usr/bin/env bash
# The supply point and a dinosaur in the window (private Xvfb): a ready supply point shows its
# bright cyan token and ring, the same point after its use the dull grey-violet of cooling, and
# a dinosaur walked into reach stands on the map without its ground ring. The script's points are
# those of the 1080 x 1920 screen here too: tap-object finds them through the window's camera.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
export TZ=UTC
start_window

# Home: the centre of tile 10477-25332-16; the supply point "-122.4447_37.7702" stands about
# 55 m east and 184 m north of it, the tile's dinosaur (seed 1) 10 m east and 10 m north.
cat >"$work/walk.txt" <<SCRIPT
scene MapScene
fix 37.770125 -122.444750 5
wait 12
screenshot $work/ready.png
tap-object Markers1
wait 1.5
press UIMapController.HideTryLater
screenshot $work/cooling.png
fix 37.768607 -122.445294 5
wait 8
screenshot $work/dino.png
quit
SCRIPT
run_game_ok "the windowed walk" --data-dir "$work/data" --script "$work/walk.txt" \
    --events "$work/events.jsonl" --seed 1 --settings "$fixed_map" --clock 2024-03-07T12:00
for f in ready cooling dino; do [[ -s "$work/$f.png" ]] || fail "no $f.png: $out"; done
keep_pictures "$work"/{ready,cooling,dino}.png

check_pictures "the pictures do not show the supply point's states" <<'PY'
def pixels(path):  # of the map around the avatar, clear of the heads-up display
    w, h, px = read_png(path)
    assert (w, h) == (480, 800), (path, w, h)
    return [px[y * w + x] for y in range(280, 460) for x in range(140, 340)]

cyan = lambda r, g, b: b > 150 and g > 110 and r < 80 and b - r > 110
violet = lambda r, g, b: 60 < r < 160 and 50 < g < 140 and 70 < b < 180 and b > g + 8 and r > g
count = lambda picture, test: sum(1 for p in picture if test(*p))
ready_px, cooling_px = pixels(f"{work}/ready.png"), pixels(f"{work}/cooling.png")
ready = (count(ready_px, cyan), count(ready_px, violet))
cooling = (count(cooling_px, cyan), count(cooling_px, violet))
assert ready[0] >= 150 and ready[0] > 4 * cooling[0], (ready, cooling)
# The walls around are lavender grey, and how much of them passes for violet moves with the
# window's smoothing, so the change is told on the token's own pixels: cyan, then violet.
turned = sum(1 for a, b in zip(ready_px, cooling_px) if cyan(*a) and violet(*b))
assert turned >= 150, (ready, cooling, turned)
events = [json.loads(line) for line in open(f"{work}/events.jsonl", encoding="utf-8")]
assert any(e["kind"] == "reward" for e in events), "the tap in the window paid nothing"
assert any(e["kind"] == "reach" and e["type"] == "DINO" and e["reachable"] for e in events)
PY
echo "window reach: ok"
