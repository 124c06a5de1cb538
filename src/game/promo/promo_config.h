// PromoConfig: where the maker's-other-apps pages get their data in this run: the two
// descriptor addresses and the image base address of the cross-promotion server (settings) and
// the persistent data folder the caches live in. A feature whose descriptor address or the image
// base address is "" is off: nothing is requested. A World service, set by the app before the
// first scene; main thread.
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class World;
}

namespace game {

struct Settings;

struct PromoConfig {
    explicit PromoConfig(engine::World&) {}

    std::string more_apps_descriptor_url;
    std::string cross_promo_descriptor_url;
    std::string image_base_url;  // an icon's address is this followed by its file name
    std::filesystem::path data_folder;
    bool verbose = false;  // the more-apps page's information-level logs

    bool more_apps_on() const {
        return !more_apps_descriptor_url.empty() && !image_base_url.empty();
    }
    bool cross_promo_on() const {
        return !cross_promo_descriptor_url.empty() && !image_base_url.empty();
    }
};

void set_promo_config(engine::World& world, const Settings& settings,
                      const std::filesystem::path& data_folder);

}  // namespace game
