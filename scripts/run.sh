#!/usr/bin/env bash
# What `make run` starts once the game is built: the window when there is a display and the
# build has a window mode, else the headless demo with a short account of what happened in it.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin/dinoroam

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
"$bin" --headless --events "$events" "$@" || status=$?

python3 - "$events" "$status" <<'PY'
import collections, json, sys
events = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
kinds = collections.Counter(e["kind"] for e in events)
scenes = [e["name"] for e in events if e["kind"] == "scene"]
panels = [f'{e["name"]} {"shown" if e["active"] else "hidden"}' for e in events if e["kind"] == "panel"]
problems = [e for e in events if e["kind"] == "log" and e["level"] in ("warning", "error")]
end = next((e for e in events if e["kind"] == "run"), None)
print()
print("What happened in the demo:")
if end:
    print(f'  {end["t"]:.1f} s of game time in {end["frames"]} frames; the script {end["result"]}.')
print(f'  Scenes: {", ".join(scenes) or "none"}.')
print(f'  Panels: {", ".join(panels) or "none"}.')
print(f'  {kinds["prefs"]} saved preference change(s), {kinds["log"]} log line(s), '
      f'{len(problems)} warning(s) or error(s).')
for e in problems:
    print(f'    {e["level"]}: {e["msg"]}')
if sys.argv[2] != "0":
    print(f"  The game stopped with exit code {sys.argv[2]}.")
PY
exit "$status"
