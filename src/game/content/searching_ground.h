// SearchingGround: what stands under the avatar until the map has a tile to show: a plain
// ground in the map's ground colour with rings spreading out from the avatar again and again,
// the picture of a game looking for its place (the GPS banner says so in words). It follows the
// avatar and switches itself off once a tile of the map has been built. Main thread, ticked.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "map/tile_map.h"

namespace game {

class SearchingGround : public engine::Component {
  public:
    static constexpr float kSide = 1500;     // world units: beyond the fog on every side
    static constexpr float kRingReach = 60;  // how far a ring spreads before it fades
    static constexpr float kRingSeconds = 2.4f;
    static constexpr int kRings = 3;

    engine::Ref<engine::SceneObject> avatar;
    engine::Ref<map::TileMap> tileMap;

    // Builds the ground and its rings as children of this object.
    void build();
    void update() override;

  private:
    std::vector<engine::Ref<engine::SceneObject>> rings_;
};

// The searching ground of the map scene, under `avatar` until `tiles` has built a tile.
SearchingGround& add_searching_ground(engine::World& world, engine::SceneObject& avatar,
                                      map::TileMap& tiles);

}  // namespace game
