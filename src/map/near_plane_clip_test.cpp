/*
 * Turns the four screen corners into world points at the near clip distance and compares their
 * heights with the lowest one allowed.
 */
#include "map/near_plane_clip_test.h"

#include "engine/render/camera.h"
#include "engine/world.h"

namespace map {

bool NearPlaneClipTest::AboutToClip(const engine::Camera& camera) const {
    const engine::Screen& screen = camera.world().screen();
    const float w = float(screen.width), h = float(screen.height);
    // The near plane's rectangle is flat, so its lowest point is one of these corners.
    for (engine::Vec2 corner :
         {engine::Vec2(0, 0), engine::Vec2(w, 0), engine::Vec2(0, h), engine::Vec2(w, h)}) {
        const engine::Vec3 p = camera.screen_to_world_point(corner.x, corner.y, camera.near_clip);
        if (p.y < groundHeight + margin) return true;
    }
    return false;
}

}  // namespace map
