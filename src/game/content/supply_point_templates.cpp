#include "game/content/supply_point_templates.h"

#include <array>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/audio_clips.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/world.h"
#include "game/content/models/paint.h"
#include "game/content/models/parts.h"
#include "game/mapscreen/touch_range.h"
#include "game/population/animate_marker.h"
#include "game/population/marker_timer.h"

namespace game {

namespace {

using engine::Color;
using engine::Rgba8;
using engine::SceneObject;
using engine::Vec3;

constexpr float kPoleHeight = 5;
constexpr float kTokenHeight = 6.3f;
constexpr float kTokenRadius = 1.4f;

struct Look {
    const char* name;
    Rgba8 base;  // the base and pole, by kind of place
    std::vector<const char*> kinds;
};

// The looks by kind of place; the first has no kinds of its own and serves every other kind.
const std::array<Look, 5>& looks() {
    static const std::array<Look, 5> all{{
        {"Plain", {70, 120, 200, 255}, {}},
        {"Nature", {60, 150, 70, 255}, {"park", "garden", "playground", "zoo", "pitch", "golf"}},
        {"Culture",
         {150, 90, 170, 255},
         {"museum", "library", "theatre", "monument", "art-gallery", "arts_centre", "cinema",
          "attraction", "school", "college", "stadium", "town-hall", "religious-christian"}},
        {"Food",
         {220, 130, 50, 255},
         {"restaurant", "cafe", "bar", "fast-food", "bakery", "beer", "ice-cream"}},
        {"Shop",
         {200, 70, 110, 255},
         {"shop", "grocery", "clothing-store", "bank", "post", "pharmacy", "hospital"}},
    }};
    return all;
}

std::shared_ptr<engine::Material> material(const char* name, Color color) {
    auto made = std::make_shared<engine::Material>();
    made->name = name;
    made->color = color;
    return made;
}

// What every supply point of one look shares: two meshes, one that never changes (base, pole
// and, at Christmas, the snow on the token) and one that shows the state (the token and the
// ring around the base), and their materials.
struct Parts {
    std::shared_ptr<engine::Mesh> body, state;
    std::shared_ptr<engine::Material> plain, ready, cooling;
};

engine::Mat4 moved(Vec3 by, Vec3 scale = Vec3(1)) {
    return glm::scale(glm::translate(engine::Mat4(1), by), scale);
}

Parts make_parts(const Look& look, bool christmas) {
    const Rgba8 white{255, 255, 255, 255};
    const Rgba8 base_color = christmas ? Rgba8{40, 130, 60, 255} : look.base;
    engine::Mesh body = models::ground_ring(0.05f, 2.2f, 28, 0.2f);
    models::paint(body, models::flat_painter(base_color));
    body.append(engine::make_box({0.35f, kPoleHeight, 0.35f},
                                 christmas ? Rgba8{235, 235, 235, 255} : look.base),
                moved({0, kPoleHeight / 2, 0}));
    if (christmas)
        body.append(engine::make_sphere(0.55f, 12, 6, white),
                    moved({0, kTokenHeight + kTokenRadius * 0.9f, 0}));

    engine::Mesh state = models::ground_ring(2.5f, 3.3f, 36, 0.08f);
    models::paint(state, models::flat_painter(white));
    // A coin standing on the pole, turned by the spin.
    state.append(engine::make_sphere(kTokenRadius, 20, 10, white),
                 moved({0, kTokenHeight, 0}, {1, 1, 0.4f}));

    Parts p;
    p.body = std::make_shared<engine::Mesh>(std::move(body));
    p.state = std::make_shared<engine::Mesh>(std::move(state));
    p.plain = material("SupplyPlain", Color::white());
    p.ready = christmas ? material("SupplyReadyChristmas", {0.95f, 0.18f, 0.16f, 1})
                        : material("SupplyReady", {0.1f, 0.8f, 1.0f, 1});
    p.cooling = material("SupplyCooling", {0.5f, 0.43f, 0.6f, 1});
    return p;
}

engine::MeshRenderer& drawn(SceneObject& object, const std::shared_ptr<engine::Mesh>& mesh,
                            const std::shared_ptr<engine::Material>& look) {
    auto& renderer = object.add_component<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.set_shared_material(look);
    return renderer;
}

void build_supply_point(SceneObject& root, const Parts& parts) {
    engine::World& world = root.world();
    auto& range = root.add_component<TouchRange>();
    range.markerType = MarkerType::MARKER;
    auto& reach = root.add_component<engine::SphereCollider>();
    reach.set_radius(kSupplyReach);
    reach.set_is_trigger(true);
    auto& spin = root.add_component<AnimateMarker>();
    spin.EnterClip = world.service<engine::AudioClips>().find("EnterClip");
    range.animateMarker = &spin;

    // The tappable part: its box reaches from just below the ground to above the token, so a
    // tap on the foot of the pole hits it too.
    SceneObject& stop = world.create_object(kSupplyStopObject, &root);
    stop.tag = kSupplyTag;
    auto& tap = stop.add_component<engine::BoxCollider>();
    tap.set_size({2 * kTokenRadius + 0.6f, kTokenHeight + kTokenRadius + 0.6f, 2 * kTokenRadius});
    tap.set_center({0, tap.size().y / 2 - 0.2f, 0});
    tap.set_is_trigger(true);
    // The timer hears when the point comes into view through the body drawn on its object.
    drawn(stop, parts.body, parts.plain);
    auto& timer = stop.add_component<MarkerTimer>();
    timer.activeTexture = parts.ready;
    timer.inactiveTexture = parts.cooling;
    range.markerTimer = &timer;

    SceneObject& token = world.create_object("Token", &stop);
    timer.markerRenderer.push_back(&drawn(token, parts.state, parts.ready));
}

}  // namespace

std::string supply_point_template_path(const std::string& look, bool christmas) {
    return "Pois/Supply_" + look + (christmas ? "_Christmas" : "");
}

void register_supply_point_templates(engine::World& world) {
    auto& resources = world.service<engine::Resources>();
    for (const Look& look : looks()) {
        for (bool christmas : {false, true}) {
            auto parts = std::make_shared<Parts>(make_parts(look, christmas));
            resources.register_template(
                supply_point_template_path(look.name, christmas),
                [parts](SceneObject& root) { build_supply_point(root, *parts); });
        }
    }
}

std::vector<map::PoiEntry> supply_point_entries() {
    std::vector<map::PoiEntry> entries;
    for (const Look& look : looks()) {
        auto add = [&](std::string kind) {
            map::PoiEntry& entry = entries.emplace_back();
            entry.kind = std::move(kind);
            entry.normalTemplate = supply_point_template_path(look.name, false);
            entry.christmasTemplate = supply_point_template_path(look.name, true);
            entry.tag = kSupplyTag;
            entry.layer = engine::Layers::kIgnoreRaycast;
        };
        if (look.kinds.empty()) add("");
        for (const char* kind : look.kinds) add(kind);
    }
    return entries;
}

}  // namespace game
