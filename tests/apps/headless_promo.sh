#!/usr/bin/env bash
# The maker's other apps in a headless run against the demo promotion server on 127.0.0.1: the
# map scene's more-apps page downloads the descriptor and three icons into the data folder, a
# tap on an entry opens its store link (headless runs only log what they would open), and the
# cross-promotion card shows app 0 and moves the turn on.
set -euo pipefail
bin="${DINOROAM_BIN_DIR:?DINOROAM_BIN_DIR names the folder of the built binaries}/dinoroam"
work=$(mktemp -d)
server=""
trap '[[ -n "$server" ]] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

python3 scripts/promo_server.py 0 >"$work/settings.json" &
server=$!
for _ in $(seq 1200); do  # a minute at most, for a busy machine
    [[ -s "$work/settings.json" ]] && break
    sleep 0.05
done
[[ -s "$work/settings.json" ]] || fail "the demo promotion server did not start"

cat >"$work/promo.txt" <<'SCRIPT'
wait-scene MapScene
press TestAdCard.Close
wait-downloads
press MoreAppsHandler.ShowMoreApp
# The first entry of the page.
tap 540 1536
press MoreAppsHandler.HideMoreApp
press CrossPromoController.ShowPromoWindow
wait 1
quit
SCRIPT
"$bin" --headless --data-dir "$work/data" --settings "$work/settings.json" --script "$work/promo.txt" \
    --events "$work/events.jsonl" --clock 2024-05-02T10:00 >"$work/out.txt" 2>&1 ||
    fail "the run failed: $(cat "$work/out.txt")"

# Icons keep their "icon" name plus ".png"; promotional pictures their name as it is; both in
# a folder of their own.
for file in adsMore.json more_apps_icons/icon_{0,1,2}.png.png adsFull.json promo_pictures/promo_0.jpg; do
    [[ -s "$work/data/$file" ]] || fail "no $file in the data folder"
done
python3 - "$work/events.jsonl" <<'PY' || fail "the events of the promotion run are wrong"
import json, sys
events = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
logs = [e["msg"] for e in events if e["kind"] == "log"]
assert "Opener: would open market://details?id=com.dinoroam.demo.raptor" in logs, logs
prefs = {e["key"]: e["value"] for e in events if e["kind"] == "prefs"}
assert prefs.get("UpdateAdsMoreTime") == 123, prefs  # 2 May 2024 is day 123
assert prefs.get("AdsFullIndex") == 1 and prefs.get("FirstShowCross") == 1, prefs
panels = [(e["name"], e["active"]) for e in events if e["kind"] == "panel" and e["name"] == "PromoWindow"]
assert ("PromoWindow", True) in panels, panels
PY
echo "headless_promo: all checks passed"
