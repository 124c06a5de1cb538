/*
 * Turns JSON values and command-line text into a checked Settings, or into an error that names the
 * source and the key. A table pairs each key with a function that checks a value and stores it;
 * apply_settings_json() and the flag loop in load_settings() both go through that table, so a file
 * and a flag obey the same rules. Later sources overwrite earlier ones: defaults, then the file,
 * then the flags in order. A check returns a Problem, empty on success, and the first one found
 * ends the load.
 */
#include "game/shell/settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log.h"
#include "engine/text_file.h"
#include "platform/ads/test_ad_failure.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kStorePrefix = "market://details?id=";
constexpr int kMostTileWorkers = 8;

using Problem = std::optional<std::string>;  // what is wrong with a value, never the value

// True for an empty text too, so a rule that needs content has to test for it separately.
bool every_char(std::string_view text, bool (*is)(char)) {
    return std::all_of(text.begin(), text.end(), is);
}

// Plain range tests do not depend on the locale and accept negative char values, for which
// std::isdigit is undefined.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_upper_hex(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'F');
}
// Printable ASCII without spaces: addresses and identifiers are never anything else.
bool is_visible(char c) {
    // Bytes of non-ASCII UTF-8 letters fail either way: as negative values where char is signed,
    // as 128 and more where it is not.
    return c > ' ' && c < 127;
}
bool is_package_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.';
}

bool is_package_id(std::string_view id) {
    // The empty test must stay first, since front() and back() may not be called on an empty view.
    if (id.empty() || id.front() == '.' || id.back() == '.' || !every_char(id, is_package_char)) {
        return false;
    }
    // Asks for at least one dot and no empty part: "com.example" passes, while "com" and
    // "com..example" do not.
    return id.find("..") == std::string_view::npos && id.find('.') != std::string_view::npos;
}

bool is_web_address(std::string_view text) {
    bool http = text.starts_with("http://") || text.starts_with("https://");
    return http && text.size() > std::string_view("https://").size() &&
           every_char(text, is_visible);
}

bool is_store_link(std::string_view text) {
    // A text with the market prefix is judged by its package id alone; a malformed id is refused
    // here and never tried as a web address.
    if (text.starts_with(kStorePrefix)) return is_package_id(text.substr(kStorePrefix.size()));
    return is_web_address(text);
}

// What a text setting must look like, said the way the error message says it.
struct TextRule {
    const char* needs;
    bool (*accepts)(std::string_view);
};

const TextRule kAnyText{"text", [](std::string_view) { return true; }};
const TextRule kAddressOrEmpty{"an http:// or https:// address, or \"\"",
                               [](std::string_view t) { return t.empty() || is_web_address(t); }};
const TextRule kPermissionWords{
    "\"\", location, camera or location,camera", [](std::string_view t) {
        if (t.empty()) return true;
        std::size_t start = 0;
        // Takes one word a turn. For "location,camera" the comma is at 8, so the second turn
        // starts at 9 and reads "camera". At the last word find() gives npos, and substr() cuts
        // the oversized length to the end of the text. A trailing comma leaves an empty word,
        // which is refused; the order of the words is free.
        for (;;) {
            const std::size_t comma = t.find(',', start);
            const std::string_view word = t.substr(start, comma - start);
            if (word != "location" && word != "camera") return false;
            if (comma == std::string_view::npos) return true;
            start = comma + 1;
        }
    }};
const TextRule kStoreLink{"a market://details?id=PACKAGE or https:// link", is_store_link};
const TextRule kPackageId{"a package id such as com.example.app", is_package_id};
const TextRule kIdentifier{"a non-empty identifier without spaces", [](std::string_view t) {
                               return !t.empty() && every_char(t, is_visible);
                           }};
const TextRule kGameId{"7 decimal digits",
                       [](std::string_view t) { return t.size() == 7 && every_char(t, is_digit); }};
const TextRule kDeviceId{"32 uppercase hexadecimal digits", [](std::string_view t) {
                             return t.size() == 32 && every_char(t, is_upper_hex);
                         }};

Problem check_text(const json& value, const TextRule& rule) {
    // The type test has to come first, because get_ref() throws on a value that is not a string.
    if (value.is_string() && rule.accepts(value.get_ref<const std::string&>())) return std::nullopt;
    return std::string("expected ") + rule.needs;
}

// Checks all entries in a first pass and copies them in a second, so a bad entry leaves the
// earlier links whole. Entries are counted from 0: the last one is reported as "entry 27".
Problem apply_store_links(const json& value, Settings& settings) {
    const std::string needs =
        "expected an array of exactly " + std::to_string(kStoreLinkCount) + " store links";
    if (!value.is_array()) return needs;
    if (value.size() != kStoreLinkCount) {
        return needs + ", one per dinosaur kind; it has " + std::to_string(value.size());
    }
    for (std::size_t i = 0; i < kStoreLinkCount; ++i) {
        if (auto problem = check_text(value[i], kStoreLink)) {
            return "entry " + std::to_string(i) + ": " + *problem;
        }
    }
    for (std::size_t i = 0; i < kStoreLinkCount; ++i) settings.store_links[i] = value[i];
    return std::nullopt;
}

Problem apply_demo_place(const json& value, Settings& settings) {
    if (value.is_string() && map::find_demo_place(value.get_ref<const std::string&>())) {
        settings.demo_place = value.get<std::string>();
        return std::nullopt;
    }
    // The message is put together from the table of places, so it stays right when places are
    // added or renamed.
    std::string names;
    for (const auto& place : map::demo_places()) {
        names += (names.empty() ? "\"" : ", \"") + std::string(place.name) + "\"";
    }
    return "expected the name of a demo place: " + names;
}

Problem apply_window_smoothing(const json& value, Settings& settings) {
    // A value that is not a string matches none of the modes and ends at the message below.
    for (const char* mode : {"auto", "multisample", "edge", "none"}) {
        if (value.is_string() && value.get_ref<const std::string&>() == mode) {
            settings.window_smoothing = mode;
            return std::nullopt;
        }
    }
    return "expected \"auto\", \"multisample\", \"edge\" or \"none\"";
}

Problem apply_window_tile_workers(const json& value, Settings& settings) {
    // A whole number written as 2.0 is a JSON float and is refused. The range is tested at 64 bits
    // before the value is narrowed: 4294967298 would turn into 2 in a 32-bit int, but is turned
    // down here.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
        value.get<std::int64_t>() <= kMostTileWorkers) {
        settings.window_tile_workers = value.get<int>();
        return std::nullopt;
    }
    return "expected a whole number from 0 to " + std::to_string(kMostTileWorkers);
}

std::string known_fail_kinds() {
    std::string names;
    for (const auto& [failure, name] : platform::kTestAdFailures) {
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return names;
}

Problem apply_test_ads(const json& value, Settings& settings) {
    if (!value.is_object()) return "expected an object with fill_rate, latency_s, fail_kinds";
    // Works on a copy that is stored only after every key has passed. Keys left out keep their
    // value, so a flag of {"fill_rate": 0.5} leaves a latency_s read from the file in place.
    TestAdsSettings test_ads = settings.test_ads;
    for (const auto& [key, item] : value.items()) {
        // Puts the inner key before the problem, so the full message reads: "test_ads": fill_rate:
        // expected a number from 0 to 1.
        auto named = [&key](const std::string& problem) { return key + ": " + problem; };
        if (key == "fill_rate") {
            if (!item.is_number() || item.get<double>() < 0 || item.get<double>() > 1) {
                return named("expected a number from 0 to 1");
            }
            test_ads.fill_rate = item.get<double>();
        } else if (key == "latency_s") {
            if (!item.is_number() || item.get<double>() < 0) {
                return named("expected a number of seconds, 0 or more");
            }
            test_ads.latency_s = item.get<double>();
        } else if (key == "fail_kinds") {
            if (!item.is_array()) return named("expected an array of failure names");
            // A given list replaces the earlier one instead of adding to it; an empty array
            // therefore removes all failure kinds.
            test_ads.fail_kinds.clear();
            for (const auto& kind : item) {
                bool known =
                    kind.is_string() &&
                    std::any_of(platform::kTestAdFailures.begin(), platform::kTestAdFailures.end(),
                                [&](const auto& entry) {
                                    return entry.second == kind.get_ref<const std::string&>();
                                });
                if (!known) return named("expected failure names from: " + known_fail_kinds());
                test_ads.fail_kinds.push_back(kind);
            }
        } else {
            return named("unknown key");
        }
    }
    settings.test_ads = std::move(test_ads);
    return std::nullopt;
}

// One setting in the table. `apply` either stores the value and returns no problem, or returns the
// problem and leaves the settings as they were.
struct Field {
    std::string_view key;
    bool text;  // a command-line flag gives the text as it is, not as JSON
    std::function<Problem(const json&, Settings&)> apply;
};

Field text_field(std::string_view key, std::string Settings::*member, const TextRule& rule) {
    // The lambda keeps `rule` by reference inside a table that lives until the program ends, so
    // only rules of that lifetime, like the constants above, may be passed; a temporary would
    // dangle.
    return {key, true, [member, &rule](const json& value, Settings& settings) -> Problem {
                if (auto problem = check_text(value, rule)) return problem;
                settings.*member = value.get<std::string>();
                return std::nullopt;
            }};
}

// Built on the first call and never changed after that, so the pointers find_field() hands out
// stay valid. A new setting needs an entry here, or its key is refused as unknown.
const std::vector<Field>& fields() {
    static const std::vector<Field> table = {
        text_field("tile_source", &Settings::tile_source, kAnyText),
        {"demo_place", true, apply_demo_place},
        text_field("more_apps_descriptor_url", &Settings::more_apps_descriptor_url,
                   kAddressOrEmpty),
        text_field("cross_promo_descriptor_url", &Settings::cross_promo_descriptor_url,
                   kAddressOrEmpty),
        text_field("promo_image_base_url", &Settings::promo_image_base_url, kAddressOrEmpty),
        text_field("denied_permissions", &Settings::denied_permissions, kPermissionWords),
        {"store_links", false, apply_store_links},
        text_field("app_package_id", &Settings::app_package_id, kPackageId),
        text_field("share_link", &Settings::share_link, kStoreLink),
        text_field("banner_ad_unit_id", &Settings::banner_ad_unit_id, kIdentifier),
        text_field("interstitial_ad_unit_id", &Settings::interstitial_ad_unit_id, kIdentifier),
        text_field("rewarded_ad_unit_id", &Settings::rewarded_ad_unit_id, kIdentifier),
        text_field("test_device_id", &Settings::test_device_id, kDeviceId),
        text_field("video_ads_game_id", &Settings::video_ads_game_id, kGameId),
        text_field("video_placement_id", &Settings::video_placement_id, kIdentifier),
        text_field("rewarded_video_placement_id", &Settings::rewarded_video_placement_id,
                   kIdentifier),
        {"test_ads", false, apply_test_ads},
        {"window_smoothing", true, apply_window_smoothing},
        {"window_tile_workers", false, apply_window_tile_workers},
    };
    return table;
}

const Field* find_field(std::string_view key) {
    for (const Field& field : fields()) {
        if (field.key == key) return &field;
    }
    return nullptr;
}

engine::Error key_error(std::string_view origin, std::string_view key, const std::string& problem) {
    return engine::make_error("settings from " + std::string(origin) + ": \"" + std::string(key) +
                              "\": " + problem);
}

// Line and column of a byte offset, so a syntax error can be found without quoting the text.
std::string position_of(std::string_view text, std::size_t byte) {
    byte = std::min(byte, text.size());
    std::string_view before = text.substr(0, byte);
    auto line = std::count(before.begin(), before.end(), '\n') + 1;
    auto last_newline = before.rfind('\n');
    auto column = last_newline == std::string_view::npos ? byte + 1 : byte - last_newline;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

engine::Result<std::string> read_file(const fs::path& file) {
    auto text = engine::read_text_file(file, kMaxSettingsFileBytes);
    if (!text) return engine::make_error("cannot read " + file.string() + ": " + text.error());
    return text;
}

}  // namespace

std::array<std::string, kStoreLinkCount> default_store_links() {
    std::array<std::string, kStoreLinkCount> links;
    for (std::size_t id = 0; id < kStoreLinkCount; ++id) {
        // Pads ids below ten with a zero, so the names run from kind00 to kind27.
        std::string number = (id < 10 ? "0" : "") + std::to_string(id);
        links[id] = std::string(kStorePrefix) + "com.dinoroam.kind" + number;
    }
    return links;
}

std::optional<fs::path> default_settings_file(const SettingsEnvironment& env) {
    const fs::path name = fs::path("dinoroam") / "settings.json";
    // An empty or relative XDG_CONFIG_HOME is passed over in favour of HOME, as the XDG base
    // directory rules ask. With neither variable usable there is no default file.
    if (auto xdg = env("XDG_CONFIG_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / name;
    }
    if (auto home = env("HOME"); home && !home->empty()) return fs::path(*home) / ".config" / name;
    return std::nullopt;
}

// `base` is a copy of the caller's settings, so when a later key fails, the values already applied
// to it are dropped with it. Keys are visited in sorted order, not in the order of the text, and
// with several bad keys the first in that order is the one reported.
engine::Result<Settings> apply_settings_json(std::string_view json_text, Settings base,
                                             std::string_view origin) {
    json object;
    // parse_error derives from json::exception and must be caught first, or syntax errors would
    // lose their position. The library's own message is left out, since it can quote the input.
    try {
        object = json::parse(json_text);
    } catch (const json::parse_error& error) {
        return engine::make_error("settings from " + std::string(origin) + ": not valid JSON (" +
                                  position_of(json_text, error.byte) + ")");
    } catch (const json::exception&) {  // e.g. a number too large for a double
        return engine::make_error("settings from " + std::string(origin) +
                                  ": not valid JSON (a number out of range)");
    }
    if (!object.is_object()) {
        return engine::make_error("settings from " + std::string(origin) +
                                  ": expected one JSON object of settings");
    }
    for (const auto& [key, value] : object.items()) {
        const Field* field = find_field(key);
        if (field == nullptr) return key_error(origin, key, "unknown key");
        if (auto problem = field->apply(value, base)) return key_error(origin, key, *problem);
    }
    return base;
}

engine::Result<Settings> load_settings(const SettingsSources& sources,
                                       const SettingsEnvironment& env) {
    Settings settings;
    std::optional<fs::path> file = sources.settings_file;
    if (!file) {
        file = default_settings_file(env);
        std::error_code ec;
        // Only the default file may be missing; a file named by --settings skips this test and
        // fails in read_file() instead. With an error code passed in, exists() answers false on a
        // failed lookup rather than throwing, so that case counts as missing too.
        if (file && !fs::exists(*file, ec)) {
            engine::Log::info("Settings: no " + file->string() + ", using the built-in settings");
            file.reset();
        }
    }
    if (file) {
        auto text = read_file(*file);
        if (!text.ok()) return engine::make_error("settings: " + text.error());
        // `settings` is moved from here and filled again two lines down; nothing may read it in
        // between.
        auto from_file = apply_settings_json(*text, std::move(settings), file->string());
        if (!from_file.ok()) return from_file;
        settings = std::move(from_file).value();
        engine::Log::info("Settings: read " + file->string());
    }
    // Flags run after the file and in the order given, so a key named twice ends with its last
    // value. Both values must still be valid, since a bad one stops the load at once.
    for (const auto& [key, text] : sources.flags) {
        const Field* field = find_field(key);
        if (field == nullptr) return key_error("the command line", key, "unknown key");
        // A text setting wraps the flag as a JSON string, so none needs no quotes; any other
        // setting is parsed, so 4 becomes a number. With exceptions turned off, bad JSON comes
        // back as a discarded value, which the next line catches before apply() sees it.
        json value = field->text ? json(text) : json::parse(text, nullptr, false);
        if (value.is_discarded()) return key_error("the command line", key, "not valid JSON");
        if (auto problem = field->apply(value, settings)) {
            return key_error("the command line", key, *problem);
        }
        // Names the key but not its value, which may identify an account.
        engine::Log::info("Settings: \"" + key + "\" set on the command line");
    }
    return settings;
}

}  // namespace game
