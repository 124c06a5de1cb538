// The objects a tile shows its layers with: one child of the tile object per layer (named
// "ground", "water", "landuse", "roads", "buildings") with a MeshRenderer drawing the layer's
// finished mesh data. The ground is tagged "Land" and carries a thin box collider, so taps on
// the map and falling bodies find it. The objects are made on the main thread, while the tile
// builds its features.
#pragma once

#include <array>
#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene_object.h"
#include "map/tile_mesh.h"

namespace map {

inline constexpr const char* kGroundTag = "Land";

using LayerMeshes = std::array<std::shared_ptr<engine::Mesh>, kMeshLayerCount>;

// The engine's form of one layer's mesh data; the buffer is emptied. Null when the data is
// inconsistent (an index past the vertices), which is logged with the tile's name.
std::shared_ptr<engine::Mesh> to_engine_mesh(MeshBuffer&& buffer, const TileId& tile,
                                             MeshLayer layer);

// The engine's form of every layer of `mesh` that has triangles (null for the others); the
// buffers are emptied. Any thread: the tile workers make them, so the main thread only adopts.
LayerMeshes to_engine_meshes(TileMesh& mesh);

// A child of `tile_object` drawing `mesh`; `side` is the tile's width in world units.
engine::SceneObject& make_layer_object(engine::SceneObject& tile_object, MeshLayer layer,
                                       std::shared_ptr<engine::Mesh> mesh,
                                       std::shared_ptr<engine::Material> material, double side);

}  // namespace map
