/*
 * Carries a tile from its data request to finished features in one coroutine that shares the main
 * thread's frame time through the map's budget. The first result handed to receive or
 * receive_stand_in wakes LoadTileData, which moves it into locals and builds from those. The map
 * is looked up again after the waits, since it may have gone meanwhile; the routine then simply
 * ends.
 */
#include "map/map_tile.h"

#include "engine/log.h"
#include "engine/world.h"
#include "map/pipeline/tile_mesh_builder.h"
#include "map/tile_map.h"
#include "map/vector_tile.h"

namespace map {

void MapTile::init(TileMap& map, const TileId& tile) {
    map_ = &map;
    tile_ = tile;
}

void MapTile::receive(TileJobResult result) {
    if (has_data()) return;
    data_ = std::move(result);
}

void MapTile::receive_stand_in(TileJobResult result) {
    if (has_data()) return;
    data_ = std::move(result);
    stand_in_ = true;
}

// Both vectors are taken by value so that they live in the coroutine's frame; references could
// dangle after the first suspension.
engine::Routine MapTile::LoadTileData(std::vector<MeshLayer> layers,
                                      std::vector<std::string> Animals, bool delayedLoad) {
    // Prepare: the workers start on the tile's data, unless it came with it.
    if (TileMap* map = map_.get(); map && !has_data()) map->request(tile_);
    // Already true if the result was handed over before the routine started, in which case nothing
    // was requested.
    co_await engine::WaitUntil{[this] { return data_.has_value(); }};

    TileMap* map = map_.get();
    if (!map) co_return;  // the map went; the tile goes with it
    TileMesh mesh;
    LayerMeshes meshes;
    take_mesh(*map, mesh, meshes);

    co_await budget_turn();
    if (!(map = map_.get())) co_return;
    if (map->spawnHook) {
        const double start = map->budget.now_ms();
        map->spawnHook(*this, Animals);
        map->budget.charge_since(start);
    }

    for (MeshLayer layer : layers) {
        auto& layer_mesh = meshes[static_cast<std::size_t>(layer)];
        // Null for a layer without triangles or with a rejected mesh: it gets no object and uses
        // no budget turn.
        if (!layer_mesh) continue;
        co_await budget_turn();
        if (!(map = map_.get())) co_return;
        build_layer(*map, layer, std::move(layer_mesh), mesh.side);
        if (delayedLoad) co_await engine::NextFrame{};
    }

    pois.reserve(mesh.pois.size());  // the hooks get references into it
    for (const PointOfInterest& poi : mesh.pois) {
        co_await budget_turn();
        if (!(map = map_.get())) co_return;
        build_poi(*map, poi);
        if (delayedLoad) co_await engine::NextFrame{};
    }

    // Set before the map is told, so loaded() is already true inside tile_built.
    loaded_ = true;
    if ((map = map_.get())) map->tile_built(*this);
}

// Needs data_ to hold a result. data_taken_ keeps has_data() true after the reset, so late results
// are still refused.
void MapTile::take_mesh(TileMap& map, TileMesh& mesh, LayerMeshes& meshes) {
    TileJobResult result = std::move(*data_);
    data_.reset();
    data_taken_ = true;
    if (result.status == TileJobStatus::Built) {
        mesh = std::move(result.mesh);
        meshes = std::move(result.meshes);
        return;
    }
    const char* why = result.status == TileJobStatus::NotFound ? "no source has it" : "failed";
    engine::Log::warning("[TileMap] tile " + tile_.name() + " could not be read (" + why +
                         (result.message.empty() ? "" : ": " + result.message) +
                         "); showing plain ground");
    mesh = build_tile_mesh(VectorTile{}, tile_, map.projection());
    meshes = to_engine_meshes(mesh);
}

// Also lets the routine through when the map is gone; otherwise it would wait forever instead of
// reaching its null check and ending.
engine::WaitUntil MapTile::budget_turn() {
    return {[this] {
        TileMap* map = map_.get();
        return !map || map->budget.allows(world().time().frame_count);
    }};
}

void MapTile::build_layer(TileMap& map, MeshLayer layer, std::shared_ptr<engine::Mesh> mesh,
                          double side) {
    // Time is charged after the work, so a feature is never cut short; its cost counts against
    // those that follow.
    const double start = map.budget.now_ms();
    make_layer_object(object(), layer, std::move(mesh), map.material(layer), side);
    map.budget.charge_since(start);
}

void MapTile::build_poi(TileMap& map, const PointOfInterest& poi) {
    const double start = map.budget.now_ms();
    // Points are stored relative to the tile's centre: a tile at (100, 0, 50) with an offset of
    // (3, 0, -4) gives (103, 0, 46). The hook receives the element inside `pois`, not a temporary.
    PoiFeature& feature = pois.emplace_back(
        PoiFeature{*this, object(), find_poi_entry(map.poiEntries, poi.kind), poi.kind, poi.name,
                   transform().position() + poi.position,
                   static_cast<float>(map.projection().world_scale()), poi.feature_id});
    if (map.poiHook) map.poiHook(feature);
    map.budget.charge_since(start);
}

}  // namespace map
