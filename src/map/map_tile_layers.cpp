/*
 * Turns a tile's mesh buffers into engine meshes, and those into child objects that draw them.
 * Conversion consumes the TileMesh, so a second pass over it yields only nulls. An empty layer and
 * a broken one both end as a null slot, indexed by MeshLayer value. Object creation is a separate
 * step that takes one mesh and a material.
 */
#include "map/map_tile_layers.h"

#include <string>

#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"

namespace map {
namespace {

constexpr float kGroundColliderDepth = 0.1f;  // world units below the ground plane

}  // namespace

std::shared_ptr<engine::Mesh> to_engine_mesh(MeshBuffer&& buffer, const TileId& tile,
                                             MeshLayer layer) {
    std::vector<engine::Rgba8> colors;
    colors.reserve(buffer.colors.size());
    for (const auto& c : buffer.colors) colors.push_back({c.x, c.y, c.z, c.w});
    auto mesh = std::make_shared<engine::Mesh>();
    auto assigned = mesh->assign(std::move(buffer.positions), std::move(buffer.indices),
                                 std::move(buffer.normals), std::move(colors));
    // Colours were copied, not moved, and moved-from vectors have no guaranteed content; resetting
    // here empties the buffer on the failure path too.
    buffer = {};
    if (!assigned) {
        engine::Log::warning("[TileMap] tile " + tile.name() + " has a broken " +
                             std::string(to_string(layer)) + " mesh: " + assigned.error());
        return nullptr;
    }
    return mesh;
}

LayerMeshes to_engine_meshes(TileMesh& mesh) {
    LayerMeshes out;
    for (std::size_t i = 0; i < kMeshLayerCount; ++i) {
        const auto layer = static_cast<MeshLayer>(i);
        if (!mesh.layer(layer).empty())
            out[i] = to_engine_mesh(std::move(mesh.layer(layer)), mesh.tile, layer);
    }
    return out;
}

engine::SceneObject& make_layer_object(engine::SceneObject& tile_object, MeshLayer layer,
                                       std::shared_ptr<engine::Mesh> mesh,
                                       std::shared_ptr<engine::Material> material, double side) {
    auto& child = tile_object.world().create_object(std::string(to_string(layer)), &tile_object);
    // This is the scene object's own layer, inherited from the tile, not the MeshLayer being
    // drawn.
    child.layer = tile_object.layer;
    auto& renderer = child.add_component<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.set_shared_material(std::move(material));
    if (layer == MeshLayer::Ground) {
        child.tag = kGroundTag;
        auto& collider = child.add_component<engine::BoxCollider>();
        const auto w = static_cast<float>(side);
        collider.set_size({w, kGroundColliderDepth, w});
        // Lowering the centre by half the depth puts the top face at y = 0: with depth 0.1 the box
        // spans -0.1 to 0.
        collider.set_center({0, -kGroundColliderDepth / 2, 0});
    }
    return child;
}

}  // namespace map
