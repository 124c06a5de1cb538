// ItemLoader: the more-apps page's fixed list, configured in the scene: shown until a
// descriptor is available. The handler on the same object reads `AndroidApps` when it starts
// and removes this component shortly after; `IosApps` is kept for the other store and not read.
// Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "game/promo/promo_sprite.h"

namespace game {

struct ItemElement {
    std::shared_ptr<Sprite> AppIcon;
    std::string AppName;
    std::string AppId;  // the store package id
};

class ItemLoader : public engine::Component {
  public:
    std::vector<ItemElement> AndroidApps;
    std::vector<ItemElement> IosApps;
};

}  // namespace game
