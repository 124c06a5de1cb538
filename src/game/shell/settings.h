// Settings: what a build of the game is configured with (tile source, demo place, promotion
// server addresses, other-app store links, the share link, the ad identifiers and the local
// test ad network). Compiled defaults below, overridden by one flat JSON object in the settings
// file ($XDG_CONFIG_HOME/dinoroam/settings.json, else ~/.config/dinoroam/settings.json, or
// `--settings FILE`), then by command-line flags. Loaded once at start-up on the main thread and
// only read afterwards. An unknown key, a wrong type or a malformed value stops the start with
// a message naming the key; values themselves are never logged, since some identify accounts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/result.h"
#include "map/demo_places.h"

namespace game {

inline constexpr std::uintmax_t kMaxSettingsFileBytes = 1u << 20;  // a settings file is small
inline constexpr std::size_t kStoreLinkCount = 28;  // one other-app page per dinosaur kind

struct TestAdsSettings {
    double fill_rate = 1.0;               // share of ad loads that fill, 0 to 1
    double latency_s = 0.5;               // seconds from an ad request to its load result
    std::vector<std::string> fail_kinds;  // names of platform::kTestAdFailures
};

std::array<std::string, kStoreLinkCount> default_store_links();

struct Settings {
    std::string tile_source;  // as for --tiles; "" is the built-in tiles with the fallback
    std::string demo_place{map::kDefaultDemoPlace.name};  // one of map::demo_places()

    // Cross-promotion server; the more-apps page and the promotion window stay off while
    // promo_image_base_url is "".
    std::string more_apps_descriptor_url = "https://promo.dinoroam.example/more_apps.json";
    std::string cross_promo_descriptor_url = "https://promo.dinoroam.example/cross_promo.json";
    std::string promo_image_base_url;

    // Runtime permissions the desktop answers "no" to: "", "location", "camera" or
    // "location,camera" (`--deny`). Every other question is answered "yes".
    std::string denied_permissions;

    std::array<std::string, kStoreLinkCount> store_links = default_store_links();  // by kind id
    std::string app_package_id = "com.dinoroam.game";  // the game's own store page, for shares
    std::string share_link = "https://play.google.com/store/apps/details?id=com.dinoroam.game";

    // First ad network (banner, interstitial, rewarded): ad unit identifiers. The defaults are
    // test values of the right shape; the local test ad network accepts any.
    std::string banner_ad_unit_id = "ca-app-pub-0000000000000000/0000000001";
    std::string interstitial_ad_unit_id = "ca-app-pub-0000000000000000/0000000002";
    std::string rewarded_ad_unit_id = "ca-app-pub-0000000000000000/0000000003";
    std::string test_device_id = "00000000000000000000000000000000";  // 32 uppercase hex digits
    // Second ad network (video placements).
    std::string video_ads_game_id = "0000000";  // 7 decimal digits
    std::string video_placement_id = "video";
    std::string rewarded_video_placement_id = "rewardedVideo";

    TestAdsSettings test_ads;

    // The window's edge smoothing: "auto" (4x multisampling, a cheap edge pass or none, as the
    // frames afford), "multisample", "edge" or "none".
    std::string window_smoothing = "auto";
    // The window's tile worker threads; 0 builds the tiles on the main thread, one a frame in
    // the order they were asked for, as headless runs always do (the same map for the same seed).
    int window_tile_workers = 2;
};

// Reads one environment variable (the app passes platform::process_environment).
using SettingsEnvironment = std::function<std::optional<std::string>(std::string_view name)>;

struct SettingsSources {
    std::optional<std::filesystem::path> settings_file;  // --settings FILE: must exist
    // Overrides parsed from the command line, key and value text, applied in order. A text
    // setting takes the text as it is; any other setting reads it as JSON ("0.5", "[...]").
    std::vector<std::pair<std::string, std::string>> flags;
};

// The settings file used when --settings is not given, if the environment names one.
std::optional<std::filesystem::path> default_settings_file(const SettingsEnvironment& env);

// Defaults, then the settings file (a missing default file is fine), then the flags.
engine::Result<Settings> load_settings(const SettingsSources& sources,
                                       const SettingsEnvironment& env);

// Applies one JSON object of settings over `base`; `origin` names the source in messages.
engine::Result<Settings> apply_settings_json(std::string_view json_text, Settings base,
                                             std::string_view origin);

}  // namespace game
