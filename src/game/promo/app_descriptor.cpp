#include "game/promo/app_descriptor.h"

#include <algorithm>
#include <nlohmann/json.hpp>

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
        const auto root = nlohmann::json::parse(json);
        MoreAppsDescriptor desc;
        desc.Version = root.at(KEY_VERSION).get<int>();
        const auto& games = root.at(KEY_APPLIST);
        if (!games.is_array()) throw std::runtime_error("\"games\" is not an array");
        desc.AppsCount = int(games.size());
        for (const auto& node : games) {
            AppItem item;
            item.AppTitle = node.at("name").get<std::string>();
            item.Id = node.at("pkg").get<std::string>();
            item.IconUrl = node.at("icon").get<std::string>();
            desc.Items.push_back(std::move(item));
        }
        return desc;
    } catch (const std::exception& e) {
        engine::Log::warning(std::string(prefix) + "Json parse error" + e.what());
        return std::nullopt;
    }
}

bool is_plain_file_name(std::string_view name, std::size_t max_length) {
    if (name.empty() || name == "." || name == ".." || name.size() > max_length) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
}

std::string store_link(std::string_view package_id) {
    return std::string(kStoreLinkPrefix) + std::string(package_id);
}

}  // namespace game
