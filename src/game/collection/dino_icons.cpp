/*
 * Picks the kind's slot in one of two caches, by style, and paints the figure into it if it is
 * still empty.
 */
#include "game/collection/dino_icons.h"

#include "engine/world.h"
#include "game/content/models/model_library.h"

namespace game {

std::shared_ptr<engine::Picture> DinoIcons::icon(int kind_id, IconStyle style) {
    if (kind_id < 0 || kind_id >= kDinoKindCount) return nullptr;
    // A reference into the cache, so the assignment below is what keeps the icon.
    auto& slot = (style == IconStyle::Colour ? colour_ : silhouette_)[std::size_t(kind_id)];
    if (!slot) {
        const auto& model = world_.service<models::ModelLibrary>().dino(kind_id);
        slot = std::make_shared<engine::Picture>(paint_figure_icon(model, kSize, style));
    }
    return slot;
}

}  // namespace game
