/*
 * Builds three map items in code from boxes, spheres and particle effects, and registers each
 * builder under its template path. Registration has to precede the first request for one of those
 * paths. Each builder adds its parts to the root object it is given, using the shared helpers part
 * and sparkle.
 */
#include "game/content/item_templates.h"

#include <memory>

#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/resources.h"
#include "engine/world.h"

namespace game {
namespace {

engine::MeshRenderer& part(engine::SceneObject& parent, const char* name, engine::Mesh mesh,
                           engine::Vec3 at) {
    auto& o = parent.world().create_object(name, &parent);
    o.transform().set_local_position(at);
    auto& renderer = o.add_component<engine::MeshRenderer>();
    // The mesh is moved into a shared object held by the renderer, so each part has a mesh of its
    // own.
    renderer.mesh = std::make_shared<engine::Mesh>(std::move(mesh));
    return renderer;
}

engine::ParticleEffect& sparkle(engine::SceneObject& parent, engine::Color color, float size) {
    auto& effect = parent.add_component<engine::ParticleEffect>();
    effect.color = color;
    effect.size = size;
    return effect;
}

// Sized for the map: the avatar stands about 5 units tall.
void build_lure(engine::SceneObject& root) {
    part(root, "Post", engine::make_box({0.3f, 2.4f, 0.3f}, {120, 80, 60, 255}), {0, 1.2f, 0});
    part(root, "Orb", engine::make_sphere(1.1f, 16, 8, {235, 90, 200, 255}), {0, 3.2f, 0});
    auto& glow = sparkle(root, {1.0f, 0.55f, 0.95f, 1}, 0.5f);
    glow.loop = true;
    glow.particle_lifetime = 1.2f;
}

void build_clone_player(engine::SceneObject& root) {
    const engine::Rgba8 ghost{120, 200, 255, 110};
    // Sizes are full extents around the centre, so the parts stack without gaps: ring 0 to 0.1,
    // body 0.1 to 3.5, head 3.5 to 5.1, which is the avatar's height.
    part(root, "Ring", engine::make_box({4.2f, 0.1f, 4.2f}, {90, 170, 255, 160}), {0, 0.05f, 0});
    part(root, "Body", engine::make_box({1.8f, 3.4f, 1.2f}, ghost), {0, 1.8f, 0});
    part(root, "Head", engine::make_sphere(0.8f, 16, 8, ghost), {0, 4.3f, 0});
    // Runs last because it finds only parts that already exist; one added after this loop would
    // not be marked transparent, whatever alpha its colour has.
    for (auto* renderer : root.get_components_in_children<engine::MeshRenderer>(true))
        renderer->material().transparent = true;
}

void build_spawn_effect(engine::SceneObject& root) {
    auto& burst = sparkle(root, {1.0f, 0.85f, 0.3f, 1}, 0.8f);
    burst.duration = 1.5f;
    burst.particle_lifetime = 1;
}

}  // namespace

void register_item_templates(engine::World& world) {
    auto& resources = world.service<engine::Resources>();
    resources.register_template(kLureTemplatePath, build_lure);
    resources.register_template(kClonePlayerTemplatePath, build_clone_player);
    resources.register_template(kSpawnEffectTemplatePath, build_spawn_effect);
}

}  // namespace game
