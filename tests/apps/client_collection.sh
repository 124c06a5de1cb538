#!/usr/bin/env bash
# The collection and the AR pet viewer in the window on a private Xvfb: a player who caught
# three kinds opens the collection (three cells in colour, the others as silhouettes), the info
# panel of one of them, and the AR viewer with its help and then the dinosaur over the camera
# picture. Each screenshot must be a real picture of the window's size with many colours.
# DINOROAM_SCREENSHOTS=DIR keeps the pictures.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
start_window
write_store "('DinosaurId0', 0, 1), ('CatchTime0', 2, '3/7/2024'),
  ('DinosaurId5', 0, 1), ('CatchTime5', 2, '3/7/2024'),
  ('DinosaurId13', 0, 1), ('CatchTime13', 2, '3/8/2024')"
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
run_game_ok "the windowed run" --data-dir "$work/data" --script "$work/visit.txt" \
    --clock 2024-03-08T10:00
for shot in collection info ar_help ar_viewer ar_photo; do
    check_screenshot "$shot" "$work/$shot.png"
    keep_pictures "$work/$shot.png"
done
echo "collection and AR viewer in the window: ok"
