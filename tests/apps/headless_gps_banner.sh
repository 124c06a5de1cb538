#!/usr/bin/env bash
# The GPS banner of the map screen headless: from the start until the first good fix it is slid
# in at the top of the screen, below the advert banner, reading "Waiting for GPS signal" (or
# "GPS signal is weak" while the fixes are too coarse, which set no origin); the first good fix
# slides it out of the screen with "GPS signal ok!". Once from no fix at all, once from a weak
# fix that is there before the map screen starts.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"

# name|line before the map scene|first text of the banner
while IFS='|' read -r name before first; do
    {
        echo "$before"
        cat <<'SCRIPT'
scene MapScene
wait 3
fix 37.7745 -122.4300 100
wait 2
fix 37.7745 -122.4300 5
wait 3
quit
SCRIPT
    } >"$work/$name.txt"
    run_script "$name" --data-dir "$work/$name-data"
    check_events "the banner of the $name start is wrong" "$work/$name.jsonl" "$first" <<'PY'
first = sys.argv[2]
fixes = [e["t"] for e in events if e["kind"] == "script" and e["command"] == "fix"]
weak_fix, good_fix = fixes[-2], fixes[-1]
rests = [e for e in events if e["kind"] == "banner"]
texts = [(e["t"], e["text"]) for e in events if e["kind"] == "label" and e["name"] == "bannerText"]

assert [r["shown"] for r in rests] == [True, False], rests
shown, hidden = rests
assert shown["t"] < weak_fix and shown["text"] == first, (shown, first)
# Below the top edge and the advert banner, on the screen.
adverts = at("panel", name="TestAdBannerTop", active=True)
assert adverts and adverts[0]["t"] <= shown["t"], adverts
assert 100 < shown["top"] < shown["bottom"] < 400, shown

assert texts[0][1] == first and texts[0][0] < weak_fix, texts
weak = [t for t, text in texts if text == "GPS signal is weak"]
assert weak and weak[-1] < good_fix, texts
assert not [e for e in events if e["kind"] == "origin" and e["t"] < good_fix], "a weak fix set the origin"

assert hidden["t"] > good_fix and hidden["text"] == "GPS signal ok!", hidden
assert hidden["bottom"] <= 0, hidden  # wholly above the screen
assert texts[-1][1] == "GPS signal ok!", texts
PY
done <<'CASES'
no-fix|# no fix before the map screen|Waiting for GPS signal
weak-fix|fix 37.7745 -122.4300 100|GPS signal is weak
CASES
echo "headless gps banner: ok"
