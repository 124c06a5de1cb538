// MapScreenWorld: a store world (in-memory preferences, fixed local clock) with the map scene's
// sound manager and its whole interface (controller, heads-up display, panels, shop) as the
// map scene builds them, started by one frame. No ads manager: panels close at once.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/ui/ui_service.h"
#include "game/content/map_scene_hud.h"
#include "game/content/map_scene_sound.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/mapscreen/ui_shop_panel_controller.h"
#include "game/shell/sound_manager.h"
#include "game/state/player_prefs_key.h"
#include "game/state/state_world.h"

namespace mapscreen_test {

class MapScreenWorld : public state_test::StateWorld {
  protected:
    using MapState = game::UIMapController::MapState;

    MapScreenWorld() {
        game::build_map_scene_sound(world());
        map_ = &game::build_map_scene_hud(world());
        step();
    }

    void step() { world().step(1.0f / 60); }
    bool press(const std::string& operation) {
        bool found = world().service<engine::UiService>().press(operation);
        step();
        return found;
    }
    game::UIMapController& map() { return *map_; }
    game::UIShopPanelController& shop() {
        return *map_->ShopPanel->get_component<game::UIShopPanelController>();
    }
    static bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->active_self(); }
    static std::string text(const engine::Ref<engine::Text>& label) { return label->text; }

    game::UIMapController* map_ = nullptr;
};

}  // namespace mapscreen_test
