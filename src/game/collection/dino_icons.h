// DinoIcons: the collection's pictures of the 28 kinds, each drawn from the kind's own figure
// the first time it is asked for (in colour for a caught kind, as a silhouette for one not yet
// seen) and then shared by every widget that shows it. A World service. Main thread.
#pragma once

#include <array>
#include <memory>

#include "engine/render/picture.h"
#include "game/collection/figure_icon.h"
#include "game/content/dino_kinds.h"

namespace engine {
class World;
}

namespace game {

class DinoIcons {
  public:
    static constexpr int kSize = 128;  // pixels on each side

    explicit DinoIcons(engine::World& world) : world_(world) {}

    // kind_id 0..27; null for any other id.
    std::shared_ptr<engine::Picture> icon(int kind_id, IconStyle style);

  private:
    engine::World& world_;
    std::array<std::shared_ptr<engine::Picture>, kDinoKindCount> colour_;
    std::array<std::shared_ptr<engine::Picture>, kDinoKindCount> silhouette_;
};

}  // namespace game
