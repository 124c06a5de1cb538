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
events=$(mktemp --suffix=.jsonl)
trap 'rm -f "$events"' EXIT
status=0
log="${TMPDIR:-/tmp}/dinoroam-demo.log"
echo "Playing the demo (its log goes to $log) ..."
"$bin" --headless --events "$events" "$@" 2>"$log" || status=$?

python3 - "$events" "$status" <<'PY'
import json, sys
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
for i, e in enumerate(origins):
    where = "the demo place (no fix arrived)" if i == 0 else "the new fix"
    print(f'  {at(e)}  the world is centred on {where}: {e["lat"]:.5f}, {e["lon"]:.5f}')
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
