// MapTile: one map tile in the world, the component on the tile's object. The object is named
// after the tile ("10483-25332-16") and stands at the world position of the tile's centre.
//
// Its loading routine (LoadTileData) runs in this order: prepare the tile (ask the map's
// workers for its data); wait for the finished data; call the game's spawn hook with the map's
// Animals; build the features: one child object per layer, then one PoiFeature per point of
// interest handed to the game's point-of-interest hook; end (the map reports the tile built).
// Every step after the data goes through the map's per-frame budget. A tile whose data cannot
// be read shows plain ground and loads on as usual.
//
// Main thread: the routine resumes in the routine phase; `receive` runs in the map's tick.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "map/map_tile_layers.h"
#include "map/poi_entry.h"
#include "map/tile_id.h"
#include "map/tile_mesh.h"
#include "map/tile_worker_pool.h"

namespace map {

class TileMap;

class MapTile : public engine::Component {
  public:
    std::vector<PoiFeature> pois;  // the tile's points, as handed to the game

    const TileId& tile() const { return tile_; }
    bool has_data() const { return data_.has_value() || data_taken_; }
    bool loaded() const { return loaded_; }  // every feature built

    // The tile's loading routine, started by the map for every tile it builds, with the map's
    // layers to build and its Animals. With `delayedLoad` each feature waits a frame after it
    // is built, spreading the tile over frames.
    engine::Routine LoadTileData(std::vector<MeshLayer> layers, std::vector<std::string> Animals,
                                 bool delayedLoad);

    // Map's tick: the workers' result for this tile. A second one is ignored.
    void receive(TileJobResult result);
    // Map's tick: generated ground standing in while the tile's source is late.
    void receive_stand_in(TileJobResult result);
    bool stands_in() const { return stand_in_; }  // built (or building) from generated ground

  private:
    friend class TileMap;
    void init(TileMap& map, const TileId& tile);

    // The tile's points and side into `mesh` and its layers' engine meshes into `meshes`.
    void take_mesh(TileMap& map, TileMesh& mesh, LayerMeshes& meshes);
    engine::WaitUntil budget_turn();
    void build_layer(TileMap& map, MeshLayer layer, std::shared_ptr<engine::Mesh> mesh,
                     double side);
    void build_poi(TileMap& map, const PointOfInterest& poi);

    engine::Ref<TileMap> map_;
    TileId tile_;
    std::optional<TileJobResult> data_;
    bool data_taken_ = false;
    bool loaded_ = false;
    bool stand_in_ = false;
};

}  // namespace map
