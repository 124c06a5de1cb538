#!/usr/bin/env bash
# The ads manager in a headless run: both test networks initialize and preload the banner, an
# interstitial, a rewarded ad and both video placements; a shown interstitial comes up as the
# test card, its close button closes it and the next one is asked for; failures named in the
# settings' test_ads are logged and the run goes on.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"

cat >"$work/ads.txt" <<'SCRIPT'
wait 1.5
press MobileAdsManager.ShowInterstitial
wait 0.5
press TestAdCard.Close
wait 1
SCRIPT
"$bin" --headless --data-dir "$work/data" --script "$work/ads.txt" --events "$work/events.jsonl" \
    --clock 2024-05-02T10:00 >"$work/out.txt" 2>&1 || fail "the run failed: $(cat "$work/out.txt")"

check_events "the events of the ads run are wrong" "$work/events.jsonl" <<'PY'
def logged(msg):
    hits = [e["t"] for e in events if e["kind"] == "log" and e["msg"] == msg]
    assert hits, f"no log line {msg!r}"
    return hits[0]
assert any(m.startswith("Ads: the local test ad network serves both ad SDKs") for m in logs), logs
start = logged("Ads: the banner/interstitial/rewarded network is initializing")
for msg in ["Ads: the banner/interstitial/rewarded network finished initializing", "Init Success",
            "RequestBannerTop", "RequestInterstitial", "RequestRewardedAd",
            "LoadRewardedAd", "LoadNonRewardedAd"]:
    assert abs(logged(msg) - start - 0.5) < 0.02, f"{msg} not after the 0.5 s latency"
for msg in ["HandleAdLoaded Top event received", "Interstitial ad loaded.", "Rewarded ad loaded.",
            "Load Success: rewardedVideo", "Load Success: video"]:
    assert abs(logged(msg) - start - 1.0) < 0.02, f"{msg} not loaded one latency after its request"
cards = [(e["name"], e["active"]) for e in events if e["kind"] == "panel" and e["name"] == "TestAdCard"]
assert cards == [("TestAdCard", True), ("TestAdCard", False)], cards
assert logged("Interstitial ad closed.") > logged("Interstitial ad opening.")
assert logs.count("RequestInterstitial") == 2, "the close asks for the next interstitial"
assert logs.count("Interstitial ad loaded.") == 2
PY

echo '{"test_ads": {"fail_kinds": ["interstitial_no_fill", "video_init"], "latency_s": 0.2}}' >"$work/settings.json"
printf 'wait 1\n' >"$work/wait.txt"
"$bin" --headless --data-dir "$work/data" --settings "$work/settings.json" --script "$work/wait.txt" \
    --events "$work/failing.jsonl" >"$work/out.txt" 2>&1 || fail "the failing-ads run failed: $(cat "$work/out.txt")"
for line in "Interstitial ad failed to load." "Init Failed: [INTERNAL_ERROR]: " "Rewarded ad loaded." \
    "forcing interstitial_no_fill, forcing video_init"; do
    grep -qF -- "$line" "$work/failing.jsonl" || fail "the failing-ads run did not log '$line'"
done

echo "headless_ads: all checks passed"
