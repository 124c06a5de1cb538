# The walk through the AR pet viewer that the headless catch and collection tests share, sourced
# after app_script.bash. It gives
#   ar_open_steps            prints the script steps from the map to the AR viewer: the
#                            collection, the first caught kind's info panel, the viewer
#   ar_walk_steps            prints those, then the viewer's help put away, a photo shared and
#                            deleted, and back to the map
#   check_ar_walk WHAT EVENTS KIND
#                            fails with WHAT unless the walk's run, with events in EVENTS, viewed
#                            KIND (the "ARDinoid" stored), opened the help by itself exactly once
#                            and shared one picture with its text into $work/data/share

ar_open_steps() {
    cat <<'SCRIPT'
press UIMapController.ShowDinos
wait 0.5
press UIAnimalIconController.dinoItemClick
wait 0.5
press UIDinoInfoPanelController.closePanelAR
wait 3
SCRIPT
}

ar_walk_steps() {
    ar_open_steps
    cat <<'SCRIPT'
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
SCRIPT
}

check_ar_walk() {
    local what=$1 events=$2 kind=$3
    local restore_nullglob pictures texts
    restore_nullglob=$(shopt -p nullglob || true)
    shopt -s nullglob
    pictures=("$work"/data/share/*.png)
    texts=("$work"/data/share/*.txt)
    $restore_nullglob
    [[ ${#pictures[@]} == 1 ]] || fail "$what: one shared AR picture expected, found ${#pictures[@]}"
    [[ ${#texts[@]} == 1 ]] || fail "$what: one share text expected, found ${#texts[@]}"
    grep -q "I found a Cool talking Game,the link is https://" "${texts[0]}" ||
        fail "$what: share text: $(cat "${texts[0]}")"
    check_events "$what" "$events" "$kind" <<'PY'
kind = int(sys.argv[2])
prefs = [(e["key"], e.get("value")) for e in at("prefs")]
assert ("ARDinoid", kind) in prefs, prefs
assert [v for k, v in prefs if k == "Is_First_LoadAr"] == [1], "the help opens by itself once"
assert any("share screen shot" in m for m in logs), "no share from the AR viewer"
PY
}
