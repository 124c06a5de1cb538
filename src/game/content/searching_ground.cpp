/*
 * Shows a plain plane with rings growing around the avatar until a map tile has loaded. The
 * factory sets the references, builds the child objects and runs one update; each later update
 * checks the tiles first, then follows the avatar, then resizes the rings. The rings share one
 * mesh of radius 1, so the animation changes nothing but their scale.
 */
#include "game/content/searching_ground.h"

#include <cmath>
#include <memory>

#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "map/map_palette.h"
#include "map/map_tile.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRingSegments = 64;
// The inner edge sits at 0.94 of the radius, so the band widens as the ring is scaled: 3 units at
// radius 50.
constexpr float kRingWidth = 0.06f;  // of the ring's radius

// A flat ring of radius 1 lying on the ground, facing up.
std::shared_ptr<engine::Mesh> unit_ring(engine::Rgba8 color) {
    std::vector<engine::Vec3> positions, normals;
    std::vector<engine::Rgba8> colors;
    std::vector<std::uint32_t> indices;
    // One step more than there are segments: the last pair of points repeats the place of the
    // first, so the closing segment needs no wrapped indices.
    for (int i = 0; i <= kRingSegments; ++i) {
        const float a = 2 * kPi * float(i) / float(kRingSegments);
        const engine::Vec3 out{std::cos(a), 0, std::sin(a)};
        positions.push_back(out);
        positions.push_back(out * (1 - kRingWidth));
        for (int k = 0; k < 2; ++k) {
            normals.push_back(engine::kUp);
            colors.push_back(color);
        }
        // The last pair only closes the segment before it; indices from here would point past the
        // end of the vertices.
        if (i == kRingSegments) break;
        const auto v = std::uint32_t(2 * i);
        // Even vertices are on the outer edge, odd ones on the inner. Segment 0 becomes the
        // triangles 0, 1, 2 and 1, 3, 2, both wound the same way.
        indices.insert(indices.end(), {v, v + 1, v + 2, v + 1, v + 3, v + 2});
    }
    auto mesh = std::make_shared<engine::Mesh>();
    (void)mesh->assign(std::move(positions), std::move(indices), std::move(normals),
                       std::move(colors));
    return mesh;
}

std::shared_ptr<engine::Material> flat_material(const char* name, int order) {
    auto material = std::make_shared<engine::Material>();
    material->name = name;
    material->flat_order = order;
    return material;
}

}  // namespace

void SearchingGround::build() {
    engine::World& w = world();
    const map::Rgba g = map::kGroundColor;
    auto& ground = w.create_object("Ground", &object());
    auto& plane = ground.add_component<engine::MeshRenderer>();
    plane.mesh = std::make_shared<engine::Mesh>(
        engine::make_plane({kSide, kSide}, engine::Rgba8{g.x, g.y, g.z, 255}));
    plane.set_shared_material(flat_material("SearchingGround/Ground", 1));

    auto ring_mesh = unit_ring(engine::Rgba8{86, 140, 214, 255});
    auto ring_material = flat_material("SearchingGround/Ring", 2);
    for (int i = 0; i < kRings; ++i) {
        auto& ring = w.create_object("Ring", &object());
        auto& r = ring.add_component<engine::MeshRenderer>();
        r.mesh = ring_mesh;
        r.set_shared_material(ring_material);
        rings_.emplace_back(&ring);
    }
}

void SearchingGround::update() {
    if (map::TileMap* tiles = tileMap.get()) {
        for (const map::MapTile* tile : tiles->tiles()) {
            if (tile->loaded()) {
                // The plane and rings are children of this object, so they go with it.
                object().set_active(false);
                return;
            }
        }
    }
    if (engine::SceneObject* a = avatar.get()) {
        engine::Vec3 at = a->transform().position();
        // The height stays at 0 whatever the avatar's own height is.
        transform().set_position({at.x, 0, at.z});
    }
    const float now = float(world().time().time);
    for (std::size_t i = 0; i < rings_.size(); ++i) {
        engine::SceneObject* ring = rings_[i].get();
        if (!ring) continue;
        // The rings are a third of a cycle apart. At time 0 the phases are 0, 1/3 and 2/3, giving
        // radii of 2, 22 and 42; a ring that nears 62 starts again at 2.
        float phase = std::fmod(now / kRingSeconds + float(i) / float(kRings), 1.0f);
        const float radius = 2 + phase * kRingReach;
        ring->transform().set_local_scale({radius, 1, radius});
    }
}

SearchingGround& add_searching_ground(engine::World& world, engine::SceneObject& avatar,
                                      map::TileMap& tiles) {
    auto& holder = world.create_object("SearchingGround");
    auto& ground = holder.add_component<SearchingGround>();
    ground.avatar = &avatar;
    ground.tileMap = &tiles;
    // Call this once only, since each call adds another plane and another set of rings.
    ground.build();
    ground.update();  // in place before the first picture
    return ground;
}

}  // namespace game
