#!/usr/bin/env bash
# The whole catch, headless, from a tap on the map: a new player walks to the home tile's
# dinosaur, taps it, the catch screen opens (OnCatch); a photo of it is taken and saved twice in
# one second, as two JPEGs named by the time (the second with "-2"); an upward flick from the
# ball's rest place at the bottom centre throws the ball into the circle; the first catch ever
# always holds, so the success panel names the kind, the kind and its date are stored, a ball is
# spent, and the continue control brings the map back with that dinosaur gone from the map. The
# AR walk (ar_walk.bash) then opens the kind from the collection in the AR viewer, whose help
# opens by itself the first time; a photo there is shared and put away, and the back control
# returns to the map. A second start on the same store finds the kind in the collection with its
# catch date.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
source "$(dirname "$0")/ar_walk.bash"
export TZ=UTC
run() {  # NAME: runs $work/NAME.txt into $work/NAME.jsonl on the shared data folder
    run_script "$1" --seed 1 --data-dir "$work/data" --clock 2024-03-07T12:00
}

# The home tile 10477-25332-16's dinosaur (seed 1) stands 10 m east and 10 m north of its
# centre; the avatar stops 7 m east and 7 m north, in reach.
{
    cat <<'SCRIPT'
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
press ARCameraController.SaveScreenShot
press UICatchController.closePhoto
wait 0.5
drag 540 250 540 1300 0.25
wait 9
press UICatchController.BackMapSuccess
wait 2
SCRIPT
    ar_walk_steps
    echo quit
} >"$work/catch.txt"
run catch
shopt -s nullglob
photos=("$work"/data/2024-03-07-12-*.jpg)
[[ ${#photos[@]} == 2 ]] || fail "two catch photos expected in the data folder, found ${#photos[@]}"
first=("$work"/data/2024-03-07-12-??-??.jpg)
[[ ${#first[@]} == 1 && -f ${first[0]%.jpg}-2.jpg ]] || fail "no first and -2 photo: ${photos[*]}"
for photo in "${photos[@]}"; do
    [[ $(head -c 3 "$photo" | od -An -tx1 | tr -d ' ') == ffd8ff ]] || fail "$photo is no JPEG"
done
kind=$(check_events "the catch from the map went wrong" "$work/catch.jsonl" <<'PY'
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
errors = [e["msg"] for e in at("log", level="error")]
assert not errors, errors
print(kind)
PY
)
check_ar_walk "the AR viewer after the catch went wrong" "$work/catch.jsonl" "$kind"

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
