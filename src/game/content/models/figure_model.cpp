/*
 * Looks up a mesh group by name, returning null when none matches.
 */
#include "game/content/models/figure_model.h"

namespace game::models {

const MeshGroup* FigureModel::group(const std::string& name) const {
    for (const auto& g : groups)
        if (g.name == name) return &g;
    return nullptr;
}

}  // namespace game::models
