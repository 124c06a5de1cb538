#!/usr/bin/env bash
# The map screen's interface in the window on a private Xvfb (llvmpipe), at 480 x 800: the map
# with its heads-up display (coin and ball counts under the top banner, the lure, collection,
# shop and boots buttons along the bottom), then the shop with its offers and prices, then the
# confirmation of a purchase. Each screenshot must be a real picture, show its widgets' colours
# where the layout puts them, and differ from the one before.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
start_window

cat >"$work/map.txt" <<SCRIPT
scene MapScene
fix 37.7685 -122.4432 5
wait 6
press UIMapController.CloseWarningPanel
wait 2
screenshot $work/hud.png
press UIMapController.ShowShop
wait 0.5
screenshot $work/shop.png
press UIShopPanelController.Buy10CatchBall
wait 0.5
screenshot $work/confirm.png
SCRIPT
run_game_ok "the windowed run" --data-dir "$work/data" --script "$work/map.txt" \
    --events "$work/events.jsonl"
keep_pictures "$work"/{hud,shop,confirm}.png

for shot in hud shop confirm; do check_screenshot "$shot.png" "$work/$shot.png"; done
# region NAME FILE X0 Y0 X1 Y1 R G B SHARE: that colour covers at least SHARE of the box.
region() {
    local share
    share=$(field "$(png region "$2" "${@:3:7}")" share)
    at_least "$share" "${10}" || fail "$1: only $share of the box has its colour in $(basename "$2")"
}
region "the shop button" "$work/hud.png" 270 695 326 740 230 133 38 0.8
region "the lure button" "$work/hud.png" 35 700 90 740 64 153 77 0.8
region "the coin token" "$work/hud.png" 30 160 60 190 255 214 64 0.6
region "the first price tag" "$work/shop.png" 320 240 410 275 255 214 64 0.6
region "the shop's close button" "$work/shop.png" 180 705 300 735 191 64 56 0.8
region "the confirmation's buy button" "$work/confirm.png" 85 447 215 475 64 153 77 0.6
for pair in "hud shop" "shop confirm"; do
    set -- $pair
    changed=$(field "$(png diff "$work/$1.png" "$work/$2.png")" changed_share)
    at_least "$changed" 0.05 || fail "$2 barely differs from $1 (share $changed)"
done
check_events "the events do not show the shop and the confirmation" "$work/events.jsonl" <<'PY'
shown = [e["name"] for e in events if e["kind"] == "panel" and e["active"]]
assert "ShopPanel" in shown and "buyConfirm" in shown and "CommonPanel" in shown, shown
PY
echo "map screen window: ok"
