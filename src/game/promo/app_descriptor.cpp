/*
 * Turns the promotion server's JSON into a checked list of apps, with small helpers for the names
 * and links in it. parse_descriptor signals bad input by an exception, its own or the JSON
 * library's, and one handler turns it into a warning and an empty result, so a caller never gets a
 * half-read list.
 */
#include "game/promo/app_descriptor.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log.h"

namespace game {

void AppItem::Print(std::string_view prefix) const {
    engine::Log::info(std::string(prefix) + "Title: " + AppTitle + ", icon url: " + IconUrl +
                      ", id: " + Id);
}

void MoreAppsDescriptor::Print(std::string_view prefix) const {
    engine::Log::info(std::string(prefix) + "Version: " + std::to_string(Version) +
                      ", AppsCount: " + std::to_string(AppsCount));
}

std::optional<MoreAppsDescriptor> parse_descriptor(std::string_view json, std::string_view prefix) {
    try {
        // Tested before parsing, so an oversized text costs no parse.
        if (json.size() > kMaxDescriptorBytes)
            throw std::runtime_error(": the text is " + std::to_string(json.size()) +
                                     " bytes, more than " + std::to_string(kMaxDescriptorBytes));
        const auto root = nlohmann::json::parse(json);
        MoreAppsDescriptor desc;
        const auto& version = root.at(KEY_VERSION);
        // is_number_integer lets through values wider than an int, such as 3000000000, which
        // get<int>() would narrow silently; the range test refuses them.
        if (!version.is_number_integer() || version < std::numeric_limits<int>::min() ||
            version > std::numeric_limits<int>::max())
            throw std::runtime_error(": \"Version\" is no whole number of an int's range");
        desc.Version = version.get<int>();
        const auto& games = root.at(KEY_APPLIST);
        if (!games.is_array()) throw std::runtime_error("\"games\" is not an array");
        if (games.size() > std::size_t(kMaxDescriptorApps))
            engine::Log::warning(std::string(prefix) + "the descriptor lists " +
                                 std::to_string(games.size()) + " apps: only the first " +
                                 std::to_string(kMaxDescriptorApps) + " are read");
        for (const auto& node : games) {
            if (desc.Items.size() == std::size_t(kMaxDescriptorApps)) break;
            AppItem item;
            // `at` and `get` throw on a missing or mistyped key, so one bad app refuses the whole
            // descriptor, unless it stands after the first kMaxDescriptorApps and is not read.
            item.AppTitle = node.at("name").get<std::string>();
            item.Id = node.at("pkg").get<std::string>();
            item.IconUrl = node.at("icon").get<std::string>();
            desc.Items.push_back(std::move(item));
        }
        // Counts what was kept: a list of 130 apps gives 100.
        desc.AppsCount = int(desc.Items.size());
        return desc;
    } catch (const std::exception& e) {
        engine::Log::warning(std::string(prefix) + "Json parse error" + e.what());
        return std::nullopt;
    }
}

bool is_plain_file_name(std::string_view name, std::size_t max_length) {
    if (name.empty() || name == "." || name == ".." || name.size() > max_length) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Plain char may be signed; without the cast the bytes of non-ASCII UTF-8 letters would
        // then be negative and count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
}

std::string store_link(std::string_view package_id) {
    return std::string(kStoreLinkPrefix) + std::string(package_id);
}

}  // namespace game
