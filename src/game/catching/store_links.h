// StoreLinks: the store pages the catch screen and the collection offer: the maker's other apps,
// one per dinosaur kind (28, the settings' "store_links"; a kind outside 0..27 gets the page of
// kind 9), and the game's own package id for the share text. A World service the app fills from
// its settings before the map scene loads. Main thread.
#pragma once

#include <array>
#include <string>

namespace engine {
class World;
}

namespace game {

struct StoreLinks {
    static constexpr int kCount = 28;
    static constexpr int kFallbackKind = 9;

    explicit StoreLinks(engine::World&) {}

    std::array<std::string, kCount> other_apps;
    std::string app_package_id;

    const std::string& address_for(int kind_id) const {
        return kind_id >= 0 && kind_id < kCount ? other_apps[kind_id] : other_apps[kFallbackKind];
    }
};

}  // namespace game
