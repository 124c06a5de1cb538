/*
 * Starts an endless colour tween on the beam renderer's own material; without a renderer it logs a
 * warning and starts nothing.
 */
#include "game/shell/beam_color_change.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace game {

void BeamColorChange::start() {
    if (!renderer) {
        engine::Log::warning("BeamColorChange on \"" + object().name +
                             "\": no renderer set; the beam does not pulse");
        return;
    }
    renderer->material();  // its own copy, so other beams sharing the material keep theirs
    mat = renderer->shared_material();
    // The tween's functions hold the material through this shared copy, not through the component,
    // so it lives as long as they do.
    auto material = mat;
    world()
        .service<engine::Tweens>()
        .color(
            *renderer, [material] { return material->color.to_vec4(); },
            [material](engine::Vec4 c) {
                material->color = {c.x, c.y, c.z, c.w};
            },
            color.to_vec4(), 1)
        .loops(-1, engine::Loop::Yoyo);
}

}  // namespace game
