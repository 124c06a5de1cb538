/*
 * Builds each figure and ring on first request and keeps it in a fixed slot, by kind id for the
 * dinosaurs. No slot is emptied or refilled afterwards, so the references handed out stay valid as
 * long as the library lives. range_mark() goes through dino(), so asking for a ring also builds
 * that kind's figure.
 */
#include "game/content/models/model_library.h"

#include <algorithm>
#include <cassert>

#include "game/content/models/dino_figure.h"
#include "game/content/models/dino_recipes.h"
#include "game/content/models/paint.h"
#include "game/content/models/parts.h"
#include "game/content/models/player_figure.h"

namespace game::models {

ModelLibrary::ModelLibrary(engine::World&) : material_(std::make_shared<engine::Material>()) {
    material_->name = "Figure";  // white: the vertex colours show as they are
}

const FigureModel& ModelLibrary::dino(int kind_id) {
    assert(kind_id >= 0 && kind_id < kDinoKindCount && "dinosaur kind ids run from 0 to 27");
    auto& slot = dinos_[std::size_t(kind_id)];
    if (!slot) slot = build_dino_figure(dino_recipes()[std::size_t(kind_id)]);
    return *slot;
}

const std::shared_ptr<engine::Mesh>& ModelLibrary::range_mark(int kind_id) {
    auto& slot = range_marks_[std::size_t(kind_id)];
    if (!slot) {
        const FigureModel& model = dino(kind_id);
        const engine::Vec3 size = model.bounds.size();
        // The longer ground side sets the size: a figure of 4 by 2 metres gets an outer radius of
        // 1.4 and an inner one of 1.19.
        const float radius = 0.35f * std::max(size.x, size.z);
        auto ring = ground_ring(radius * 0.85f, radius, 32, 0.03f);
        paint(ring, flat_painter(model.accent));
        slot = std::make_shared<engine::Mesh>(std::move(ring));
    }
    return slot;
}

const FigureModel& ModelLibrary::player() {
    if (!player_) player_ = build_player_figure();
    return *player_;
}

}  // namespace game::models
