#!/usr/bin/env bash
# The GPS banner in the window on a private Xvfb (llvmpipe), at 480 x 800: before the first fix
# a dark strip with a light text and an amber foot rests right below the yellow top advert,
# reading "Waiting for GPS signal"; a good fix slides it away and the map shows there again.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
start_window

cat >"$work/start.txt" <<SCRIPT
wait-scene MapScene
press TestAdCard.Close if-there
wait 2.5
screenshot $work/waiting.png
fix 37.7745 -122.4300 5
wait 1.5
screenshot $work/located.png
quit
SCRIPT
run_game_ok "the windowed run" --data-dir "$work/data" --script "$work/start.txt" \
    --events "$work/events.jsonl"
keep_pictures "$work"/{waiting,located}.png
for shot in waiting located; do check_screenshot "$shot.png" "$work/$shot.png"; done

# share FILE X0 Y0 X1 Y1 R G B: the share of the box near that colour.
share() { field "$(png region "$@")" share; }
below() { python3 -c "import sys; sys.exit(not float(sys.argv[1]) < float(sys.argv[2]))" "$1" "$2"; }
dark="20 23 31" amber="255 194 51" advert="245 217 77"

for shot in waiting located; do
    at_least "$(share "$work/$shot.png" 5 10 100 120 $advert)" 0.9 ||
        fail "the top advert is not where $shot.png should show it"
done
at_least "$(share "$work/waiting.png" 5 145 110 188 $dark)" 0.9 ||
    fail "no banner below the advert before the first fix"
at_least "$(share "$work/waiting.png" 5 195 475 197 $amber)" 0.9 ||
    fail "the banner's amber foot is missing before the first fix"
text=$(share "$work/waiting.png" 120 152 360 184 $dark)
below "$text" 0.9 || fail "the banner shows no text ($text of the text box is background)"
at_least "$text" 0.4 || fail "the banner's text box is not on the banner ($text)"
below "$(share "$work/located.png" 5 195 475 197 $amber)" 0.1 ||
    fail "the banner's foot is still there after the first good fix"
below "$(share "$work/located.png" 195 140 355 188 $dark)" 0.5 ||
    fail "the banner is still there after the first good fix"
check_events "the banner's events do not match the pictures" "$work/events.jsonl" <<'PY'
rests = [(e["shown"], e["text"]) for e in events if e["kind"] == "banner"]
assert rests == [(True, "Waiting for GPS signal"), (False, "GPS signal ok!")], rests
PY
echo "client gps banner: ok"
