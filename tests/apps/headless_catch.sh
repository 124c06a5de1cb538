#!/usr/bin/env bash
# The whole catch, headless, from a tap on the map: a new player walks to the home tile's
# dinosaur, taps it, the catch screen opens (OnCatch); a photo of it is taken and saved as a
# JPEG named by the time; an upward flick from the ball's rest place at the bottom centre
# throws the ball into the circle; the first catch ever always holds, so the success panel
# names the kind, the kind and its date are stored, a ball is spent, and the continue control
# brings the map back with that dinosaur gone from the map. The collection then shows the kind
# caught; its info panel leads to the AR viewer, whose help opens by itself the first time; a
# photo there is shared and put away, and the back control returns to the map. A second start on the same
# store finds the kind in the collection with its catch date.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
export TZ=UTC
run() {  # NAME: runs $work/NAME.txt into $work/NAME.jsonl on the shared data folder
    run_script "$1" --seed 1 --data-dir "$work/data" --clock 2024-03-07T12:00
}

# The home tile 10477-25332-16's dinosaur (seed 1) stands 10 m east and 10 m north of its
# centre; the avatar stops 7 m east and 7 m north, in reach.
cat >"$work/catch.txt" <<'SCRIPT'
scene MapScene
fix 37.768543620921484 -122.44537353515625 5
wait 1.5
press UIMapController.CloseWarningPanel
wait 10
fix 37.76860 -122.44529 5
wait 5
tap-object Dino
wait 2
press UICatchController.tackPhoto
wait 1
press ARCameraController.SaveScreenShot
press UICatchController.closePhoto
wait 0.5
drag 540 250 540 1300 0.25
wait 9
press UICatchController.BackMapSuccess
wait 2
press UIMapController.ShowDinos
wait 0.5
press UIAnimalIconController.dinoItemClick
wait 0.5
press UIDinoInfoPanelController.closePanelAR
wait 3
press ARCameraControl.Info
wait 0.2
press ARCameraControl.Photo
wait 1.5
press ARCameraControl.Share
wait 0.2
press ARCameraControl.Delete
wait 0.2
press ARCameraControl.Back
wait 1
quit
SCRIPT
run catch
shopt -s nullglob
photos=("$work"/data/2024-03-07-12-*.jpg)
[[ ${#photos[@]} == 1 ]] || fail "one catch photo expected in the data folder, found ${#photos[@]}"
[[ $(head -c 3 "${photos[0]}" | od -An -tx1 | tr -d ' ') == ffd8ff ]] || fail "the photo is no JPEG"
shared=("$work"/data/share/*.png)
[[ ${#shared[@]} == 1 ]] || fail "one shared AR picture expected, found ${#shared[@]}"
check_events "the catch from the map went wrong" "$work/catch.jsonl" <<'PY'
presses = at("press")
assert all(e["found"] and e["via"] == "button" for e in presses), presses
taps = at("map_tap", tag="Dino")
assert len(taps) == 1, taps
states = [(e["t"], e["map_state"]) for e in at("state")]
assert [s for _, s in states] == ["OnMap", "OnCatch", "OnMap", "OnPanelShow", "OnAR", "OnMap"], states
opened = [t for t, s in states if s == "OnCatch"][0]
assert opened - taps[0]["t"] < 0.1, (opened, taps)
catches = at("catch")
assert [c["result"] for c in catches] == ["caught"], catches
assert catches[0]["t"] > opened, catches
assert at("panel", name="CatchSuccessPanel", active=True), "no success panel"
prefs = {e["key"]: e["value"] for e in at("prefs")}
caught = [k for k, v in prefs.items() if k.startswith("DinosaurId") and v == 1]
assert len(caught) == 1, prefs
kind = caught[0][len("DinosaurId"):]
assert prefs.get("CatchTime" + kind) == "3/7/2024", prefs
balls = [e["value"] for e in at("prefs", key="User_dinoball")]
assert balls and balls[-1] < 30, balls
# The success panel names the kind; the tapped dinosaur leaves the map.
names = [e["text"] for e in at("label", name="AnimalName")]
assert names and names[-1], names
assert not at("map_tap", tag="Dino")[1:], "the dinosaur was tapped twice"
assert ("ARDinoid", int(kind)) in [(e["key"], e.get("value")) for e in at("prefs")], prefs
assert [e["value"] for e in at("prefs", key="Is_First_LoadAr")] == [1], "the help opens once"
assert any("share screen shot" in e["msg"] for e in at("log")), "no share from the AR viewer"
errors = [e["msg"] for e in at("log", level="error")]
assert not errors, errors
PY

cat >"$work/look.txt" <<'SCRIPT'
scene MapScene
wait 1.5
press UIMapController.CloseWarningPanel
press UIMapController.ShowDinos
wait 0.5
press UIAnimalIconController.dinoItemClick
wait 0.5
quit
SCRIPT
run look
check_events "the collection does not show the caught kind" "$work/look.jsonl" <<'PY'
presses = [e for e in events if e["kind"] == "press"]
assert presses and all(e["found"] for e in presses), presses
assert [e["active"] for e in events if e["kind"] == "panel" and e["name"] == "DinoInfoPanel"][:1] == [True]
texts = [e["text"] for e in events if e["kind"] == "label"]
assert any("3/7/2024" in t for t in texts), texts
PY
echo "headless catch: ok"
