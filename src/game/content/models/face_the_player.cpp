/*
 * Turns the object about its vertical axis towards a nearby player each tick, at a capped rate,
 * with pitch and roll set to 0.
 */
#include "game/content/models/face_the_player.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace game::models {

void FaceThePlayer::update() {
    if (!player_) player_ = world().find_with_tag("Player");
    engine::SceneObject* player = player_.get();
    if (!player) return;
    const engine::Vec3 from = transform().position();
    const engine::Vec3 to = player->transform().position();
    const float dx = to.x - from.x, dz = to.z - from.z;
    if (dx * dx + dz * dz > kNear * kNear || dx * dx + dz * dz < 1e-4f) return;
    const float wanted = std::atan2(dx, dz) * 180.0f / 3.14159265f;
    const float now = transform().euler_angles().y;
    // Takes the shorter way round: from 350 to 10 degrees it gives 20, not -340.
    const float turn = std::remainder(wanted - now, 360.0f);
    const float most = kDegreesPerSecond * world().time().delta_time;
    transform().set_euler_angles({0, now + std::clamp(turn, -most, most), 0});
}

}  // namespace game::models
