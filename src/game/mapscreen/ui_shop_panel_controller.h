// UIShopPanelController: the shop panel of the map screen. Each item button carries its offer
// (how many, the price in coins, the item name); a press checks the coins and asks for
// confirmation, the confirm button takes the coins and adds the items to the store's counts.
// Item buttons are bound to an operation per offer made by `bind_offer` ("Buy10CatchBall"),
// the boxes' close buttons to "closeBuyConfirm" and "closeNoCoinBox".
//
// Main thread: button presses, and on_enable when the panel is shown.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"

namespace game {

class UIMapController;

class UIShopPanelController : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    engine::Ref<UIMapController> uiMapControl;
    engine::Ref<engine::Text> userCoinLabel;
    engine::Ref<engine::SceneObject> buyConfirm;
    engine::Ref<engine::Text> BuyContent;
    engine::Ref<engine::Text> needCoinLabel;
    engine::Ref<engine::SceneObject> nocoin;
    Clip actionButtonEFX, ConfrimButtonEFX, BuyOk;

    // The pending offer.
    int itemCount = 0;
    int cost = 0;
    std::string itemname;

    UIShopPanelController();

    // Binds "Buy" + count + itemname to itemClick with the offer's three texts; returns the
    // operation's name for the item button.
    std::string bind_offer(const std::string& count, const std::string& price,
                           const std::string& item);

    void itemClick(const std::string& count, const std::string& price, const std::string& item);
    void buyItem();
    void closeBox(const engine::Ref<engine::SceneObject>& box);

    void on_enable() override;  // the panel shown: the coin count

  private:
    void refresh_coins();
};

}  // namespace game
