#!/usr/bin/env bash
# The catch in the window (private Xvfb, 480 x 800): a tap on the dinosaur in reach opens the
# catch screen over the camera picture with the dinosaur in its circle and the ball at the
# bottom; the script's upward flick throws it, the catch holds (the first one always does) and
# the success panel comes up; its continue control gives the map back (after the
# advert that leaving the catch screen may bring); the collection and the AR viewer follow.
# Screenshots: the catch screen, the capture, the success panel, the map, the collection and
# the AR viewer (DINOROAM_SCREENSHOTS=DIR keeps them). Each step is checked in
# the events and the pictures.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
export TZ=UTC
start_window

# Through the start-up screens, so the camera permission is asked and the views get the feed.
cat >"$work/catch.txt" <<SCRIPT
wait-scene MapScene
press TestAdCard.Close
fix 37.768543620921484 -122.44537353515625 5
wait 1.5
press UIMapController.CloseWarningPanel
wait 10
fix 37.76860 -122.44529 5
wait 5
tap-object Dino
wait 2
screenshot $work/screen.png
press UICatchController.tackPhoto
wait 0.5
press ARCameraController.SaveScreenShot
press UICatchController.closePhoto
wait 0.5
drag 540 250 540 1300 0.25
wait 1.5
screenshot $work/capture.png
wait 7.5
screenshot $work/success.png
press UICatchController.BackMapSuccess
wait 2
press TestAdCard.Close
wait 1
screenshot $work/map.png
press UIMapController.ShowDinos
wait 0.5
screenshot $work/collection.png
press UIAnimalIconController.dinoItemClick
wait 0.5
press UIDinoInfoPanelController.closePanelAR
wait 3
press ARCameraControl.Info
wait 0.5
screenshot $work/ar.png
press ARCameraControl.Back
wait 1
quit
SCRIPT
run_game_ok "the windowed catch" --data-dir "$work/data" --script "$work/catch.txt" \
    --events "$work/events.jsonl" --seed 1 --settings "$fixed_map" --clock 2024-03-07T12:00
for f in screen capture success map collection ar; do [[ -s "$work/$f.png" ]] || fail "no $f.png: $out"; done
shopt -s nullglob
photos=("$work"/data/2024-03-07-12-*.jpg)
[[ ${#photos[@]} == 1 ]] || fail "one catch photo expected in the data folder, found ${#photos[@]}"
# The photo as a PNG of the same size, for the checks below.
gdk-pixbuf-thumbnailer -s 800 "${photos[0]}" "$work/photo.png" || fail "the photo is no JPEG"
keep_pictures "$work"/{screen,capture,success,map,collection,ar,photo}.png

check_events "the catch in the window went wrong" "$work/events.jsonl" <<'PY'
states = [e["map_state"] for e in events if e["kind"] == "state"]
assert states == ["OnMap", "OnCatch", "OnMap", "OnPanelShow", "OnAR", "OnMap"], states
assert [e["result"] for e in events if e["kind"] == "catch"] == ["caught"]
assert any(e["kind"] == "panel" and e["name"] == "CatchSuccessPanel" and e["active"] for e in events)
PY
check_pictures "the pictures do not show the catch screen's steps" <<'PY'
def share(path, box, test):  # the share of the box's pixels that pass the test
    w, h, px = read_png(path)
    assert (w, h) == (480, 800), (path, w, h)
    x0, y0, x1, y1 = box
    cells = [px[y * w + x] for y in range(y0, y1) for x in range(x0, x1)]
    return sum(1 for p in cells if test(*p)) / len(cells)

red = lambda r, g, b: r > 100 and r > 3 * g and r > 3 * b
dark = lambda r, g, b: max(r, g, b) < 70
ball = (205, 650, 275, 700)  # the top of the ball at its rest place, bottom centre
panel = (80, 440, 400, 640)  # the middle of the success panel
assert share(f"{work}/screen.png", ball, red) > 0.5, "no ball at the bottom of the catch screen"
assert share(f"{work}/screen.png", panel, dark) < 0.3, "the catch screen is covered"
# The photo is what the catch screen showed without its buttons: the scene (the camera
# picture, the dinosaur and the ball in many colours) and no blue Bait or Photo button.
w, h, px = read_png(f"{work}/photo.png")
colours = len(set(px))
assert colours > 200, f"the photo is nearly one flat colour ({colours} colours)"
assert share(f"{work}/photo.png", ball, red) > 0.5, "no ball in the photo of the catch screen"
button = lambda r, g, b: b > 180 and b > r + 100 and b > g + 40
for box in ((20, 598, 100, 634), (380, 598, 460, 634)):  # the Bait and Photo buttons
    assert share(f"{work}/screen.png", box, button) > 0.5, ("no button on the catch screen", box)
    assert share(f"{work}/photo.png", box, button) < 0.1, ("a button is in the photo", box)
assert share(f"{work}/success.png", panel, dark) > 0.6, "no success panel after the catch"
assert share(f"{work}/map.png", panel, dark) < 0.3, "the success panel stayed over the map"
vivid = lambda r, g, b: max(r, g, b) - min(r, g, b) > 120
grid = (40, 170, 440, 640)  # the collection's cells
assert share(f"{work}/collection.png", grid, dark) > 0.5, "no collection of dark unseen cells"
assert share(f"{work}/ar.png", (60, 300, 420, 700), vivid) > 0.4, "no camera picture behind the AR figure"
PY
echo "window catch: ok"
