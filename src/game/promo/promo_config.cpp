/*
 * Copies the promotion addresses from the settings, and the data folder, into the world's
 * `PromoConfig`, overwriting earlier values and leaving `verbose` as it was.
 */
#include "game/promo/promo_config.h"

#include "engine/world.h"
#include "game/shell/settings.h"

namespace game {

void set_promo_config(engine::World& world, const Settings& settings,
                      const std::filesystem::path& data_folder) {
    auto& config = world.service<PromoConfig>();
    config.more_apps_descriptor_url = settings.more_apps_descriptor_url;
    config.cross_promo_descriptor_url = settings.cross_promo_descriptor_url;
    config.image_base_url = settings.promo_image_base_url;
    config.data_folder = data_folder;
}

}  // namespace game
