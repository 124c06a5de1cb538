// Settings files (settings.json, --settings FILE) through the settings loader.
//
// Promises checked beyond "no crash or escaping exception": settings that load are usable as
// they are: the demo place exists, the test ad network's fill rate is a share, its latency is
// not negative and its forced failures are ones it knows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "game/shell/settings.h"
#include "map/demo_places.h"
#include "platform/ads/test_ad_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = mute_log();
    (void)muted;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto loaded = game::apply_settings_json(text, game::Settings{}, "fuzz.json");
    if (!loaded) {
        FUZZ_CHECK(!loaded.error().empty(), "a refusal says why");
        return 0;
    }
    const game::Settings& s = *loaded;
    FUZZ_CHECK(map::find_demo_place(s.demo_place).has_value(), "the demo place exists");
    FUZZ_CHECK(s.test_ads.fill_rate >= 0 && s.test_ads.fill_rate <= 1, "fill rate is a share");
    FUZZ_CHECK(s.test_ads.latency_s >= 0, "latency is not negative");
    for (const auto& kind : s.test_ads.fail_kinds) {
        FUZZ_CHECK(std::any_of(platform::kTestAdFailures.begin(), platform::kTestAdFailures.end(),
                               [&](const auto& entry) { return entry.second == kind; }),
                   "a forced failure is a known one");
    }
    return 0;
}
