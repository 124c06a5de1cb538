/*
 * Prepares object templates so the map can react to reach and taps. register_map_reach_templates
 * registers two particle effects and adds add_dino_reach as a hook for the MapAnimal family; the
 * hook puts the range component and a trigger sphere on the root of the model it is handed.
 */
#include "game/content/map_reach_templates.h"

#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/physics/layers.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/resources.h"
#include "engine/world.h"
#include "game/content/models/model_template_hooks.h"
#include "game/mapscreen/touch_range.h"

namespace game {

namespace {

void add_dino_reach(const models::ModelParts& parts) {
    engine::SceneObject& root = parts.root;
    root.layer = engine::Layers::kIgnoreRaycast;  // the range volume must not stop tap rays
    auto& range = root.add_component<TouchRange>();
    range.markerType = MarkerType::DINO;
    range.markerPart1 = &parts.figure;
    range.markerPart2 = parts.range_mark;
    // Clip names count from 1 while kind ids count from 0, so kind 0 asks for AnimalCall_1 and
    // kind 27 for AnimalCall_28.
    range.animalSound = root.world().service<engine::AudioClips>().find(
        "AnimalCall_" + std::to_string(parts.kind_id + 1));
    auto& reach = root.add_component<engine::SphereCollider>();
    reach.set_radius(kDinoReach);
    reach.set_is_trigger(true);
}

void build_tap_marker(engine::SceneObject& root) {
    root.transform().set_local_position({0, 0.3f, 0});
    auto& burst = root.add_component<engine::ParticleEffect>();
    // The burst waits to be played instead of starting when the object awakes.
    burst.play_on_awake = false;
    burst.duration = 0.25f;
    burst.particle_lifetime = 0.6f;
    burst.color = {1.0f, 0.95f, 0.55f, 1};
    burst.size = 0.7f;
}

void build_spawn_effect(engine::SceneObject& root) {
    auto& sparkle = root.add_component<engine::ParticleEffect>();
    sparkle.duration = 1.2f;
    sparkle.particle_lifetime = 0.8f;
    sparkle.color = {1.0f, 0.85f, 0.3f, 1};
    sparkle.size = 1.0f;
}

}  // namespace

void register_map_reach_templates(engine::World& world) {
    auto& resources = world.service<engine::Resources>();
    // The tap marker stands for the whole set: once it is found, a repeated call returns before
    // the hook is added a second time.
    if (resources.load(kTapMarkerPath)) return;  // this World has them
    resources.register_template(kTapMarkerPath, build_tap_marker);
    resources.register_template(kSpawnEffectPath, build_spawn_effect);
    world.service<models::ModelTemplateHooks>().add(models::ModelFamily::MapAnimal, add_dino_reach);
}

}  // namespace game
