#!/usr/bin/env bash
# The map camera and magic boots in the window on a private Xvfb: a drag around the avatar
# turns the map and the wheel zooms it, and once the boots are on the boots button shows its
# countdown instead of its name. DINOROAM_SCREENSHOTS=DIR keeps the pictures.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin="${DINOROAM_BIN_DIR:?DINOROAM_BIN_DIR names the folder of the built binaries}/dinoroam"
source "$here/client_xvfb.bash"
work=$(mktemp -d)
keep="${DINOROAM_SCREENSHOTS:-}"
trap 'stop_xvfb; [[ -n "$keep" ]] && cp "$work"/*.png "$keep"/; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=dummy
start_xvfb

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
set +e
out=$("$bin" --data-dir "$work/data" --clock 2026-06-01T12:00 --script "$work/items.txt" \
    --events "$work/events.jsonl" 2>&1)
rc=$?
set -e
[[ $rc == 0 ]] || fail "the windowed run exited with $rc: $out"

python3 - "$here" "$work" <<'PY' || fail "the boots timer or the orbit does not show"
import json, sys
sys.path.insert(0, sys.argv[1])
from client_png import read_png

work = sys.argv[2]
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
