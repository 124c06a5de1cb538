/*
 * Puts the lure's two announcements on the map screen and gives its controller the scene objects
 * it works with. Both announcements run on one shared animator controller, which is registered
 * under a fixed name before either label asks for it. The map screen controller, the tile map and
 * the PlayerController are looked up once, so they have to exist before the build.
 */
#include "game/content/map_scene_items.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controllers.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/content/item_templates.h"
#include "game/content/ui_widgets.h"
#include "game/location/location_manager.h"
#include "game/mapscreen/camera_orbit.h"
#include "game/mapscreen/player_controller.h"
#include "game/mapscreen/ui_map_controller.h"
#include "map/tile_map.h"

namespace game {
namespace {

constexpr const char* kAnnouncementController = "LureLabelAni";

// The announcement's look: shown on "Show", hidden on "Hide".
void register_announcement_controller(engine::World& world) {
    auto& controllers = world.service<engine::AnimatorControllers>();
    // The name is the key: building the scene again in the same world finds the controller and
    // leaves it as it is.
    if (controllers.find(kAnnouncementController)) return;
    engine::AnimatorController c;
    c.name = kAnnouncementController;
    c.default_state = "Hidden";
    c.states.emplace_back("Hidden", "", 1.0f, true);
    c.states.emplace_back("Shown", "", 1.0f, true);
    c.parameters = {engine::AnimatorParameter::trigger("Show"),
                    engine::AnimatorParameter::trigger("Hide")};
    // Each state has a single way out, so a "Show" while already shown, or a "Hide" while hidden,
    // matches no transition.
    c.transitions.emplace_back("Hidden", "Shown",
                               std::vector{engine::AnimatorCondition::trigger("Show")});
    c.transitions.emplace_back("Shown", "Hidden",
                               std::vector{engine::AnimatorCondition::trigger("Hide")});
    if (auto added = controllers.add(std::move(c)); !added)
        engine::Log::error(std::string("The lure announcement's controller was refused: ") +
                           added.error());
}

// Both announcements are given this same rectangle, so they would lie on top of each other if
// shown together. The object is returned inactive and has to be activated before its animator
// states can be seen.
engine::SceneObject& announcement(engine::SceneObject& canvas, const char* name, const char* text) {
    auto& o = ui::area(canvas, name, {0.08f, 0.64f}, {0.92f, 0.72f});
    ui::box(o, ui::colors::kShade, false);
    ui::label_on(o, text, 56, ui::colors::kGold);
    o.add_component<engine::Animator>().set_controller(kAnnouncementController);
    o.set_active(false);
    return o;
}

}  // namespace

void build_map_scene_items(engine::World& world, CameraOrbit& camera, LocationManager& feed) {
    register_item_templates(world);
    auto* controller = world.find_object_of_type<UIMapController>();
    if (!controller) return;
    // Has to come before the announcements, which refer to the controller by name.
    register_announcement_controller(world);
    controller->LureLabel =
        &announcement(controller->object(), "LureLabel", "The lure is calling a dinosaur...");
    controller->LureLabel2 = &announcement(controller->object(), "LureLabel2", "Here it comes!");
    // This is a template path, not an object, unlike the references around it.
    controller->SpawnEffect = kSpawnEffectTemplatePath;
    controller->CameraSet = &camera;
    controller->worldMap = world.find_object_of_type<map::TileMap>();
    controller->playercontrol = world.find_object_of_type<PlayerController>();
    controller->locationManager = &feed;
}

}  // namespace game
