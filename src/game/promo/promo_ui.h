// The map scene's promotion interface, assembled in code: the more-apps button and page (its
// handler, list view and item template "MoreApps/Item") and the cross-promotion card with its
// controller (made once per run; it survives scene loads). Both read their addresses from the
// World's PromoConfig. Built on the main thread while the map scene is built.
#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace game {

inline constexpr std::string_view kMoreAppsItemTemplate = "MoreApps/Item";

void build_promo_ui(engine::World& world);

}  // namespace game
