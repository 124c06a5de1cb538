#!/usr/bin/env bash
# The collection and the AR pet viewer in the window on a private Xvfb: a player who caught
# three kinds opens the collection (three cells in colour, the others as silhouettes), the info
# panel of one of them, and the AR viewer with its help and then the dinosaur over the camera
# picture. Each screenshot must be a real picture of the window's size with many colours.
# With SHOTS=DIR the pictures are kept there for a person to look at.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin="${DINOROAM_BIN_DIR:?DINOROAM_BIN_DIR names the folder of the built binaries}/dinoroam"
source "$here/client_xvfb.bash"
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=dummy
start_xvfb
mkdir -p "$work/data"
python3 - "$work/data/preferences.sqlite3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("""
CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL,
  type INTEGER NOT NULL CHECK (type IN (0, 1, 2)), value) WITHOUT ROWID;
PRAGMA application_id = 1146244941;
PRAGMA user_version = 1;
INSERT INTO preferences VALUES ('DinosaurId0', 0, 1), ('CatchTime0', 2, '3/7/2024'),
  ('DinosaurId5', 0, 1), ('CatchTime5', 2, '3/7/2024'),
  ('DinosaurId13', 0, 1), ('CatchTime13', 2, '3/8/2024');
""")
db.commit()
PY
cat >"$work/visit.txt" <<'SCRIPT'
scene MapScene
wait 2
press UIMapController.CloseWarningPanel
wait 0.5
press UIMapController.ShowDinos
wait 0.5
screenshot WORK/collection.png
press UIAnimalIconController.dinoItemClick
wait 0.5
screenshot WORK/info.png
press UIDinoInfoPanelController.closePanelAR
wait 3
screenshot WORK/ar_help.png
press ARCameraControl.Info
wait 0.5
screenshot WORK/ar_viewer.png
press ARCameraControl.Photo
wait 1.5
screenshot WORK/ar_photo.png
quit
SCRIPT
sed -i "s|WORK|$work|" "$work/visit.txt"
set +e
out=$("$bin" --data-dir "$work/data" --script "$work/visit.txt" --clock 2024-03-08T10:00 2>&1)
rc=$?
set -e
[[ $rc == 0 ]] || fail "the windowed run exited with $rc: $out"
field() { python3 -c "import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])" "$1" "$2"; }
for shot in collection info ar_help ar_viewer ar_photo; do
    file="$work/$shot.png"
    [[ -s "$file" ]] || fail "no screenshot $shot: $out"
    s=$(python3 "$here/client_png.py" stats "$file")
    [[ $(field "$s" width) == 480 && $(field "$s" height) == 800 ]] || fail "$shot is not 480 x 800: $s"
    (($(field "$s" colors) >= 40)) || fail "$shot has too few colours: $s"
    if [[ -n "${SHOTS:-}" ]]; then mkdir -p "$SHOTS" && cp "$file" "$SHOTS/"; fi
done
echo "collection and AR viewer in the window: ok"
