#include "map/map_tile.h"

#include "engine/log.h"
#include "engine/world.h"
#include "map/map_tile_layers.h"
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

engine::Routine MapTile::LoadTileData(std::vector<MeshLayer> layers,
                                      std::vector<std::string> Animals, bool delayedLoad) {
    // Prepare: the workers start on the tile's data, unless it came with it.
    if (TileMap* map = map_.get(); map && !has_data()) map->request(tile_);
    co_await engine::WaitUntil{[this] { return data_.has_value(); }};

    TileMap* map = map_.get();
    if (!map) co_return;  // the map went; the tile goes with it
    TileMesh mesh = take_mesh(*map);

    co_await budget_turn();
    if (!(map = map_.get())) co_return;
    if (map->spawnHook) {
        const double start = map->budget.now_ms();
        map->spawnHook(*this, Animals);
        map->budget.charge_since(start);
    }

    for (MeshLayer layer : layers) {
        if (mesh.layer(layer).empty()) continue;
        co_await budget_turn();
        if (!(map = map_.get())) co_return;
        build_layer(*map, layer, mesh.layer(layer), mesh.side);
        if (delayedLoad) co_await engine::NextFrame{};
    }

    pois.reserve(mesh.pois.size());  // the hooks get references into it
    for (const PointOfInterest& poi : mesh.pois) {
        co_await budget_turn();
        if (!(map = map_.get())) co_return;
        build_poi(*map, poi);
        if (delayedLoad) co_await engine::NextFrame{};
    }

    loaded_ = true;
    if ((map = map_.get())) map->tile_built(*this);
}

TileMesh MapTile::take_mesh(TileMap& map) {
    TileJobResult result = std::move(*data_);
    data_.reset();
    data_taken_ = true;
    if (result.status == TileJobStatus::Built) return std::move(result.mesh);
    const char* why = result.status == TileJobStatus::NotFound ? "no source has it" : "failed";
    engine::Log::warning("[TileMap] tile " + tile_.name() + " could not be read (" + why +
                         (result.message.empty() ? "" : ": " + result.message) +
                         "); showing plain ground");
    return build_tile_mesh(VectorTile{}, tile_, map.projection());
}

engine::WaitUntil MapTile::budget_turn() {
    return {[this] {
        TileMap* map = map_.get();
        return !map || map->budget.allows(world().time().frame_count);
    }};
}

void MapTile::build_layer(TileMap& map, MeshLayer layer, MeshBuffer& buffer, double side) {
    const double start = map.budget.now_ms();
    if (auto mesh = to_engine_mesh(std::move(buffer), tile_, layer))
        make_layer_object(object(), layer, std::move(mesh), map.material(layer), side);
    map.budget.charge_since(start);
}

void MapTile::build_poi(TileMap& map, const PointOfInterest& poi) {
    const double start = map.budget.now_ms();
    PoiFeature& feature = pois.emplace_back(
        PoiFeature{*this, object(), find_poi_entry(map.poiEntries, poi.kind), poi.kind, poi.name,
                   transform().position() + poi.position,
                   static_cast<float>(map.projection().world_scale()), poi.feature_id});
    if (map.poiHook) map.poiHook(feature);
    map.budget.charge_since(start);
}

}  // namespace map
