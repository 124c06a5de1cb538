#!/usr/bin/env bash
# The map screen's controller in headless runs: the shop sells for exactly the price and then
# says there are not enough coins; closing the shop sixteen times brings the panel-close advert
# on the 1st, 4th, 9th and 16th close, the shop staying up until its advert is closed; rewarded
# videos of both ad networks pay 10 coins when watched to the end and nothing when closed early,
# and an item video pays its item reward.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"
run() {  # NAME SEED [FLAGS]: runs $work/NAME.txt into $work/NAME.jsonl, fresh data folder
    run_script "$1" --seed "$2" --data-dir "$work/$1-data" "${@:3}" --clock 2024-05-02T10:00
}

# A new player holds 100 coins; ten balls cost 50.
cat >"$work/shop.txt" <<'SCRIPT'
scene MapScene
wait 1.5
press UIMapController.CloseWarningPanel
press UIMapController.ShowShop
wait 0.1
press UIShopPanelController.Buy10CatchBall
wait 0.1
press UIShopPanelController.buyItem
wait 0.1
press UIShopPanelController.Buy10CatchBall
wait 0.1
press UIShopPanelController.buyItem
wait 0.1
press UIShopPanelController.Buy10CatchBall
wait 0.1
SCRIPT
run shop 1
check_events "the shop did not sell for exactly the price" "$work/shop.jsonl" <<'PY'
prefs = [(e["key"], e["value"]) for e in events if e["kind"] == "prefs" and e["key"] in ("User_coin", "User_dinoball")]
assert prefs == [("User_coin", 50), ("User_dinoball", 40), ("User_coin", 0), ("User_dinoball", 50)], prefs
labels = {}
for e in events:
    if e["kind"] == "label": labels[e["name"]] = e["text"]
assert labels["CoinNumberLabel"] == "0" and labels["userCoinLabel"] == "0", labels
assert labels["BallNumberLabel"] == "50" and labels["BuyContent"] == "to buy 10 CatchBall", labels
panels = [(e["name"], e["active"]) for e in events if e["kind"] == "panel" and e["name"] in ("buyConfirm", "nocoin")]
assert panels == [("buyConfirm", True), ("buyConfirm", False)] * 2 + [("nocoin", True)], panels
states = [e["map_state"] for e in events if e["kind"] == "state"]
assert states == ["OnMap", "OnPanelShow"], states
PY

# Sixteen closes; every advert card is closed at once (an interstitial's close asks for the next).
# Interstitials only: a loaded "video" placement spends a second pacing chance on the closes
# whose draw picks the video, which moves the later adverts earlier.
echo '{"test_ads": {"fail_kinds": ["video_load"]}}' >"$work/no-video.json"
{
    printf 'scene MapScene\nwait 1.5\npress UIMapController.CloseWarningPanel\n'
    for _ in $(seq 16); do
        printf 'press UIMapController.ShowShop\nwait 0.1\npress UIMapController.CloseShop\nwait 0.2\n'
        printf 'press TestAdCard.Close\nwait 0.8\n'
    done
} >"$work/pacing.txt"
run pacing 7 --settings "$work/no-video.json"
check_events "the panel-close adverts are not paced 1, 4, 9, 16" "$work/pacing.jsonl" <<'PY'
closes, ads, shop_hidden_during_ad = 0, [], []
card_up = False
for e in events:
    if e["kind"] == "press" and e["operation"] == "UIMapController.CloseShop":
        closes += 1
    if e["kind"] == "panel" and e["name"] == "TestAdCard":
        card_up = e["active"]
        if card_up: ads.append(closes)
    if e["kind"] == "panel" and e["name"] == "ShopPanel" and not e["active"] and card_up:
        shop_hidden_during_ad.append(closes)
assert closes == 16, closes
assert ads == [1, 4, 9, 16], ads
assert not shop_hidden_during_ad, f"the shop went before its advert closed: {shop_hidden_during_ad}"
hidden = [e for e in events if e["kind"] == "panel" and e["name"] == "ShopPanel" and not e["active"]]
assert len(hidden) == 16, len(hidden)
PY

# Coin videos on each network alone (the other one told to fail its loads, so the game's draw
# between them cannot hide one): two watched to the end pay 10 coins each, one closed early pays
# nothing; on the video network an item video then pays its item reward.
video_script() {  # EXTRA: the lines after the coin videos
    printf 'scene MapScene\nwait 1.5\npress UIMapController.CloseWarningPanel\n'
    for _ in 1 2; do printf 'press UIMapController.WatchVideo\nwait 6\npress TestAdCard.Close\nwait 1\n'; done
    printf 'press UIMapController.WatchVideo\nwait 1\npress TestAdCard.Close\nwait 4\n%b' "$1"
}
video_script 'press UIMapController.WatchVideoForProps\nwait 6\npress TestAdCard.Close\nwait 4\n' >"$work/video.txt"
echo '{"test_ads": {"fail_kinds": ["rewarded_load"]}}' >"$work/video-only.json"
run video 3 --settings "$work/video-only.json"
video_script '' >"$work/rewarded.txt"
run rewarded 3 --settings "$work/no-video.json"
check_events "the rewarded videos did not pay as they should" \
    "$work/video.jsonl" "$work/rewarded.jsonl" <<'PY'
def read(path):
    events = read_events(path)
    logs = [e["msg"] for e in events if e["kind"] == "log"]
    shows = {"video": sum(m.startswith("OnVideoShowStart:") for m in logs),
             "rewarded": sum(m == "Rewarded ad recorded an impression." for m in logs)}
    rewards = [(e["what"], e["amount"]) for e in events if e["kind"] == "reward"]
    cards = sum(e["kind"] == "panel" and e["name"] == "TestAdCard" and e["active"] for e in events)
    badge = [(e["t"], e["active"]) for e in events if e["kind"] == "panel" and e["name"] == "CoinAdsRes"]
    assert all(abs(b[0] - a[0] - 3) < 0.05 for a, b in zip(badge[0::2], badge[1::2])), badge
    return shows, rewards, cards
shows, rewards, cards = read(sys.argv[1])
assert shows == {"video": 4, "rewarded": 0} and cards == 4, (shows, cards)
assert len(rewards) == 3 and rewards[:2] == [("coins", 10)] * 2, rewards
assert rewards[2] in [("coins", 2), ("lures", 2)], rewards
shows, rewards, cards = read(sys.argv[2])
assert shows == {"video": 0, "rewarded": 3} and cards == 3, (shows, cards)
assert rewards == [("coins", 10)] * 2, rewards
PY
echo "headless_map_screen: all checks passed"
