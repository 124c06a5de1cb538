// The collection's cells and the info panel, on the map screen as the map scene builds it: a
// kind counts as caught only when its key reads exactly 1, a catch since the last opening shows
// at the next, the info panel names the kind with its catch date and always chooses it for the
// AR viewer, the remove button removes nothing, and the other-app offer opens the kind's link.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "game/catching/store_links.h"
#include "game/collection/collection_scene.h"
#include "game/collection/ui_animal_icon_controller.h"
#include "game/collection/ui_dino_info_panel_controller.h"
#include "game/content/dino_kinds.h"
#include "game/content/map_scene_hud.h"
#include "game/content/map_scene_sound.h"
#include "game/content/models/model_templates.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/state/dino_data.h"
#include "game/state/preference_keys.h"
#include "game/state/state_world.h"
#include "platform/open/system_opener.h"
#include "platform/system_devices.h"

namespace {

namespace keys = game::prefs_keys;

// Builds the map screen with its sound, the catalogue, the figure templates and the collection's
// panels in one world. Tests write the preferences, open the collection through the map controller
// and read the cells and the info panel.
class CollectionPanelsTest : public state_test::StateWorld {
  protected:
    using MapState = game::UIMapController::MapState;

    CollectionPanelsTest() {
        game::build_map_scene_sound(world());
        // `map_` must be set before `map()` is used below to build the collection on it.
        map_ = &game::build_map_scene_hud(world());
        auto& holder = world().create_object("DinoData");
        holder.add_component<game::DinoData>().Dragons = game::dino_kinds();
        game::models::register_model_templates(world());
        auto& links = world().service<game::StoreLinks>();
        for (int i = 0; i < game::StoreLinks::kCount; ++i)
            links.other_apps[std::size_t(i)] = "market://details?id=kind" + std::to_string(i);
        // The service and the test share one opener, so the test can read back what would have
        // been opened.
        world().service<platform::SystemDevices>().opener = opener;
        ui = game::build_collection_ui(world(), map(), {"https://example.test"});
        step();
    }
    game::UIAnimalIconController& cell(int id) {
        for (auto* c : world().find_objects_of_type<game::UIAnimalIconController>(true))
            if (c->id == id) return *c;
        // A reference has no empty value, so an unknown id ends the test with an exception.
        throw std::runtime_error("no cell");
    }
    // Closes the panel first, because the cells take up changed preferences at an opening; the
    // step between lets the closing take effect before `ShowDinos`.
    void open_collection() {
        map().CloseDinos();
        step();
        map().ShowDinos();
        step();
    }

    void step() { world().step(1.0f / 60); }
    game::UIMapController& map() { return *map_; }

    game::UIMapController* map_ = nullptr;
    game::CollectionUi ui;
    std::shared_ptr<platform::RecordingOpener> opener =
        std::make_shared<platform::RecordingOpener>();
};

TEST_F(CollectionPanelsTest, OnlyAKeyOfExactlyOneCountsAsCaughtAndACatchShowsAtTheNextOpening) {
    prefs().SetInt(keys::keyed(keys::kDinosaurIdPrefix, 1), 1);
    // The 2 tells a check for exactly 1 from one for any value other than zero.
    prefs().SetInt(keys::keyed(keys::kDinosaurIdPrefix, 2), 2);
    prefs().SetInt(keys::keyed(keys::kDinosaurIdPrefix, 3), 0);
    open_collection();
    EXPECT_EQ(world().find_objects_of_type<game::UIAnimalIconController>(true).size(), 28u);
    // Id 0 covers a key the test has not written yet; 1, 2 and 3 cover the stored values 1, 2 and
    // 0.
    for (auto [id, caught] :
         std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}, {3, false}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(cell(id).showicon->active_self(), caught);
        // The two pictures exclude each other: a caught kind shows `showicon` and hides `icon`,
        // and an uncaught one does the reverse.
        EXPECT_EQ(cell(id).icon->object().active_self(), !caught);
        EXPECT_EQ(cell(id).uibutton->interactable, caught);
    }
    // Written while the collection is open, so the cell keeps its old look until `open_collection`
    // runs again.
    prefs().SetInt(keys::keyed(keys::kDinosaurIdPrefix, 0), 1);
    EXPECT_FALSE(cell(0).showicon->active_self()) << "not before the collection opens again";
    open_collection();
    EXPECT_TRUE(cell(0).showicon->active_self());
}

TEST_F(CollectionPanelsTest, TheInfoPanelShowsTheKindWithItsCatchDateAndChoosesItForTheViewer) {
    prefs().SetInt(keys::keyed(keys::kDinosaurIdPrefix, 5), 1);
    // The date is stored as text and shown as it stands after "Caught on ", without being
    // reformatted.
    prefs().SetString(keys::keyed(keys::kCatchTimePrefix, 5), "3/7/2024");
    open_collection();
    cell(5).dinoItemClick();
    step();
    game::UIDinoInfoPanelController& info = *ui.infoPanel;
    // The info panel takes the collection's place; the two are not open together.
    EXPECT_FALSE(map().DinoPanel->active_self());
    EXPECT_TRUE(info.object().active_self());
    EXPECT_EQ(info.dinoName->text, game::dino_kinds()[5].DinoName);
    EXPECT_EQ(info.catchDateLabel->text, "Caught on 3/7/2024");
    EXPECT_EQ(info.shown().CatchDate(), "3/7/2024");
    EXPECT_TRUE(info.dinos[5]->active_self());
    // Opening the panel is enough to store the kind for the viewer; no button has been pressed
    // yet.
    EXPECT_EQ(prefs().GetInt(keys::kARDinoid), 5);

    info.RemoveDino();
    // The key still reads 1, so the kind goes on counting as caught.
    EXPECT_EQ(prefs().GetInt(keys::keyed(keys::kDinosaurIdPrefix, 5)), 1);
    info.ShowDownLoad();
    info.GETAPP();
    // Comparing the whole list also proves that exactly one link was opened.
    EXPECT_EQ(opener->opened(), std::vector<std::string>{"market://details?id=kind5"});
    info.closePanel();
    step();
    EXPECT_FALSE(info.object().active_self());
    EXPECT_FALSE(info.dinos[5]->active_self());
    // Closing leads back to the map itself, not to the collection the panel was opened from.
    EXPECT_EQ(map().CurrentMapState(), MapState::OnMap);
    EXPECT_EQ(prefs().GetInt(keys::kARDinoid), 5) << "kept after closing without AR";
}

TEST_F(CollectionPanelsTest, ATapWithoutAnInfoPanelOnlyLogs) {
    // Clears only the map's reference, so the click finds no panel to open.
    map().dinoInfopanel.reset();
    prefs().SetInt(keys::keyed(keys::kDinosaurIdPrefix, 1), 1);
    open_collection();
    // Cleared after the collection has opened, so the message found below must come from the
    // click.
    engine::Log::clear_recent();
    cell(1).dinoItemClick();
    step();
    // With nothing to switch to, the collection stays open.
    EXPECT_TRUE(map().DinoPanel->active_self());
    EXPECT_TRUE(engine::Log::contains("dinoInfopanel == null"));
}

}  // namespace
