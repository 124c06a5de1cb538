#include "game/content/map_scene_camera.h"

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/world.h"
#include "game/mapscreen/camera_orbit.h"
#include "game/shell/sky_manager.h"

namespace game {
namespace {

// The orbit: at the start a few blocks around the avatar with a strip of sky above the far
// streets; nearer it looks low across the streets, farther it looks steeply down past the
// buildings onto a whole neighbourhood.
constexpr float kStartDistance = 75;
constexpr float kNearest = 25;
constexpr float kFarthest = 160;
constexpr float kTiltNear = 22;
constexpr float kTiltFar = 62;

// Fog from the edge of the nearby blocks to about where the built tiles end.
constexpr float kFogStart = 350;
constexpr float kFogEnd = 1100;
constexpr float kGroundSize = 6000;  // the land beyond the tiles, world units a side

struct Look {
    engine::Color sky, fog, ground;
    float daylight;
    engine::Color ambient;
};

// Night, dusk, morning and evening, day, noon: sky, fog, ground, daylight, ambient light. At
// night the sky is dark, but the map keeps a bright moonlight, only a little blue: lit about two
// thirds as strongly as by day, streets by class, water, parks and roofs keep their own colours.
// clang-format off
constexpr Look kLooks[] = {
    {{0.06f, 0.08f, 0.20f, 1}, {0.10f, 0.12f, 0.24f, 1}, {0.58f, 0.60f, 0.68f, 1}, 0.50f, {0.28f, 0.30f, 0.36f, 1}},
    {{0.55f, 0.42f, 0.58f, 1}, {0.62f, 0.52f, 0.60f, 1}, {0.72f, 0.66f, 0.72f, 1}, 0.55f, {0.20f, 0.19f, 0.26f, 1}},
    {{0.95f, 0.72f, 0.52f, 1}, {0.92f, 0.80f, 0.70f, 1}, {0.95f, 0.88f, 0.82f, 1}, 0.85f, {0.22f, 0.21f, 0.23f, 1}},
    {{0.53f, 0.76f, 0.95f, 1}, {0.74f, 0.84f, 0.93f, 1}, {1.00f, 1.00f, 1.00f, 1}, 1.00f, {0.21f, 0.23f, 0.26f, 1}},
    {{0.45f, 0.72f, 0.98f, 1}, {0.80f, 0.88f, 0.97f, 1}, {1.00f, 1.00f, 0.96f, 1}, 1.00f, {0.21f, 0.23f, 0.26f, 1}},
};
// clang-format on

void build_sky(engine::World& world, engine::SceneObject& parent) {
    auto& settings = world.service<engine::RenderSettings>();
    settings.fog = true;
    settings.fog_mode = engine::FogMode::Linear;
    settings.fog_start = kFogStart;
    settings.fog_end = kFogEnd;

    auto& ground = world.create_object("BlackRender");
    ground.transform().set_position({0, -0.2f, 0});
    auto& render = ground.add_component<engine::MeshRenderer>();
    render.mesh = std::make_shared<engine::Mesh>(
        engine::make_plane({kGroundSize, kGroundSize}, engine::Rgba8{205, 210, 200, 255}));
    render.material().flat_order = 0;  // under the tiles' flat layers

    auto& sky = parent.add_component<SkyManager>();
    sky.BlackRender = &render;
    for (const Look& look : kLooks) {
        auto material = std::make_shared<engine::Material>();
        material->name = "Sky";
        material->color = look.sky;
        sky.SkyMaterials.push_back(material);
        sky.FogColors.push_back(look.fog);
        sky.BlackColors.push_back(look.ground);
        sky.Daylight.push_back(look.daylight);
        sky.AmbientColors.push_back(look.ambient);
    }
}

// Eases in: the tilt stays low over the first half of the zoom, then climbs to look down.
float zoom_curve(float t) {
    return t * t;
}

}  // namespace

CameraOrbit& build_map_scene_camera(engine::World& world, engine::SceneObject& avatar) {
    auto& camera_object = world.create_object("MapCamera");
    camera_object.tag = "MainCamera";
    auto& camera = camera_object.add_component<engine::Camera>();
    camera.clear = engine::CameraClear::Skybox;
    camera.background = kLooks[3].sky;
    camera.far_clip = 2000;

    auto& orbit = camera_object.add_component<CameraOrbit>();
    orbit.target = &avatar;
    orbit.distance = kStartDistance;
    orbit.distanceMin = kNearest;
    orbit.distanceMax = kFarthest;
    orbit.yMinLimit = kTiltNear;
    orbit.yMaxLimit = kTiltFar;
    orbit.zoomCurve = zoom_curve;
    build_sky(world, camera_object);
    return orbit;
}

}  // namespace game
