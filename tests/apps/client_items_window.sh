#!/usr/bin/env bash
# The map camera and magic boots in the window on a private Xvfb: a drag around the avatar
# turns the map and the wheel zooms it, and once the boots are on the boots button shows its
# countdown instead of its name. DINOROAM_SCREENSHOTS=DIR keeps the pictures.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
on_exit() { keep_pictures "$work"/*.png; }  # kept from a failed run too
start_window

cat >"$work/items.txt" <<'SCRIPT'
scene MapScene
fix 37.7745 -122.4300 5
wait 9
press UIMapController.CloseWarningPanel
wait 1
screenshot WORK/map.png
drag 800 960 540 1220 1
scroll 4
wait 1
screenshot WORK/orbit.png
press UIMapController.UseMagicBoots
wait 2.5
screenshot WORK/boots.png
quit
SCRIPT
sed -i "s|WORK|$work|" "$work/items.txt"
run_game_ok "the windowed run" --data-dir "$work/data" --clock 2026-06-01T12:00 \
    --script "$work/items.txt" --events "$work/events.jsonl"

check_pictures "the boots timer or the orbit does not show" <<'PY'
events = [json.loads(line) for line in open(f"{work}/events.jsonl")]
texts = [e["text"] for e in events if e["kind"] == "label" and e["name"] == "MagicBootsTimeLabel"]
assert texts[:3] == ["02:59", "02:58", "02:57"], texts

def changed(a, b, box=None):
    w, h, pa = read_png(f"{work}/{a}")
    _, _, pb = read_png(f"{work}/{b}")
    x0, y0, x1, y1 = box or (0, 0, w, h)
    idx = [y * w + x for y in range(y0, y1) for x in range(x0, x1)]
    return sum(1 for i in idx if max(abs(pa[i][c] - pb[i][c]) for c in range(3)) > 24) / len(idx)

assert changed("map.png", "orbit.png") > 0.3, changed("map.png", "orbit.png")
# The boots button sits in the bottom right corner: its caption turns into the countdown.
button = (372, 680, 470, 760)
assert changed("orbit.png", "boots.png", button) > 0.03, changed("orbit.png", "boots.png", button)
PY
echo "client items window: ok"
