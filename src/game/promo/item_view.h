// ItemView and ItemContainer: one entry of the more-apps list. ItemView sits on the entry made
// from the list's item template and holds its icon, title and button; ItemContainer is what the
// handler gives the list for an entry (the icon, the title, what a tap does). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/promo/promo_sprite.h"

namespace game {

class ItemView : public engine::Component {
  public:
    engine::Ref<engine::RawImage> icon;
    engine::Ref<engine::Text> appName;
    engine::Ref<engine::Button> btn;
};

struct ItemContainer {
    std::shared_ptr<Sprite> sprite;
    std::string appName;
    std::function<void()> btnAction;
};

}  // namespace game
