/*
 * Scans the World's objects, gives each match a tap point in world space, projects that point
 * through the main camera and keeps the nearest one that lands on the screen.
 */
#include "engine/script/screen_target.h"

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {
namespace {

// A disabled or inactive collider is passed over for the next one, and a renderer without bounds
// falls through to the object's position, so there is a point for any object.
Vec3 tap_point(const SceneObject& object) {
    if (object.layer != Layers::kIgnoreRaycast)
        for (const Collider* collider : object.get_components<Collider>())
            if (collider->active_and_enabled()) return collider->bounds().center();
    if (const auto* renderer = object.get_component<MeshRenderer>())
        if (auto bounds = renderer->world_bounds()) return bounds->center();
    return object.transform().position();
}

}  // namespace

std::optional<ScreenTarget> find_screen_target(World& world, std::string_view what) {
    const Camera* camera = Camera::main(world);
    if (!camera) return std::nullopt;
    const Screen& screen = world.screen();
    const Vec3 eye = camera->transform().position();
    std::optional<ScreenTarget> best;
    float best_distance = 0;
    for (const auto& held : world.objects()) {
        SceneObject& object = *held;
        if (object.destroyed() || !object.active_in_hierarchy()) continue;
        if (object.tag != what && object.name != what) continue;
        const Vec3 point = tap_point(object);
        const Vec3 pixel = camera->world_to_screen_point(point);
        // pixel.z is compared as the depth in front of the camera. The right and top edges are
        // exclusive: on a screen 1080 wide, x = 1079.5 is kept and x = 1080 is not.
        if (pixel.z <= camera->near_clip || pixel.x < 0 || pixel.y < 0 ||
            pixel.x >= float(screen.width) || pixel.y >= float(screen.height))
            continue;
        const float distance = glm::length(point - eye);
        // Distance is measured in world space from the camera's position. On a tie the object met
        // first in the World's list stays.
        if (best && distance >= best_distance) continue;
        best = ScreenTarget{&object, Vec2(pixel.x, pixel.y)};
        best_distance = distance;
    }
    return best;
}

}  // namespace engine
