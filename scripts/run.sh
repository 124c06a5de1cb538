#!/usr/bin/env bash
# What `make run` starts once the game is built: the window when there is a display and the
# build has a window mode, else the headless demo with a short account of what happened in it.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${DINOROAM_BIN:-build/bin/dinoroam}

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && "$bin" --help | grep -q "has a window mode"; then
    exec "$bin" "$@"
fi

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    echo "This build of Dinoroam has no window yet, so it plays its headless demo instead."
else
    echo "There is no display here, so Dinoroam plays its headless demo instead of opening a window."
fi
# The demo plays in a fresh folder of its own: its store, events and log stay there, and the
# player's own data folder is left as it was (unless a --data-dir is given).
demo=$(mktemp -d "${TMPDIR:-/tmp}/dinoroam-demo.XXXXXX")
events="$demo/events.jsonl"
log="$demo/dinoroam.log"
folder=(--data-dir "$demo/data")
for arg in "$@"; do [[ $arg == --data-dir ]] && folder=(); done
status=0
echo "Playing the demo in $demo (its store, events and log dinoroam.log are kept there) ..."
"$bin" --headless --events "$events" "${folder[@]}" "$@" 2>"$log" || status=$?

python3 - "$events" "$status" <<'PY'
import json, re, sys
events = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
def of(kind):
    return [e for e in events if e["kind"] == kind]
def at(e):
    return f'{e["t"]:5.1f} s'
print()
print("What happened in the demo (game time):")
for e in of("panel"):
    if e["name"] == "Panel_NoGps" and e["active"]:
        print(f"  {at(e)}  no GPS fix yet: the game shows its no-location panel")
origins = of("origin")
# The point an origin was set from, as the log names it ("set origin LAT/LON").
points = [(e["t"], m.groups()) for e in of("log")
          if (m := re.search(r"set origin (-?[0-9.]+)/(-?[0-9.]+)", e["msg"]))]
for i, e in enumerate(origins):
    where = "the demo place (no fix arrived)" if i == 0 else "the new fix"
    point = next((p for t, p in points if abs(t - e["t"]) < 1e-3), None)
    if point:
        print(f'  {at(e)}  the player stands at {where}: {float(point[0]):.5f}, {float(point[1]):.5f}')
    print(f'  {at(e)}  the world is centred on the middle of its map tile: '
          f'{e["lat"]:.5f}, {e["lon"]:.5f}')
    end = origins[i + 1]["t"] if i + 1 < len(origins) else float("inf")
    built = [t for t in of("tile") if t["action"] == "built" and e["t"] <= t["t"] < end]
    spawns = [s for s in of("spawn") if e["t"] <= s["t"] < end]
    if built:
        print(f'  {at(built[-1])}  {len(built)} map tiles built around it, '
              f'{len(spawns)} dinosaurs standing on them')
problems = [e for e in of("log") if e["level"] in ("warning", "error")]
run = of("run")
if run:
    print(f'  {at(run[0])}  the demo ends after {run[0]["frames"]} frames')
if problems:
    print(f"  {len(problems)} warning(s) or error(s):")
    for e in problems[:10]:
        print(f'    {e["level"]}: {e["msg"]}')
if sys.argv[2] != "0":
    print(f"  The game stopped with exit code {sys.argv[2]}.")
PY
exit "$status"
