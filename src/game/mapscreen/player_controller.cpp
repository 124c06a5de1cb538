/*
 * Turns a press on the map into an action chosen by the tag of the object it hits. update() first
 * rules out presses on the interface and any map state but OnMap, then casts a ray and hands the
 * hit to one of the tap methods. Those check the range and the store and pass the outcome to the
 * UIMapController found at start, except for the ground, which only gets a marker.
 */
#include "game/mapscreen/player_controller.h"

#include <optional>

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "game/mapscreen/touch_range.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/population/marker_timer.h"
#include "game/state/game_data_manager.h"
#include "game/state/player_prefs_key.h"

namespace game {

namespace {

constexpr const char* kSupplyTag = "Markers1";
constexpr const char* kDinoTag = "Dino";
constexpr const char* kLandTag = "Land";

// Where the primary pointer went down this frame, if it did.
std::optional<engine::Vec2> pointer_down(const engine::Input& input) {
    // Only the frame in which the finger lands counts, so holding or dragging does not tap again.
    if (input.touch_count() > 0 && input.touch(0).phase == engine::TouchPhase::Began)
        return input.touch(0).position;
    if (input.mouse_button_down(0)) return input.mouse_position();
    return std::nullopt;
}

}  // namespace

void PlayerController::start() {
    uiMapController = world().find_object_of_type<UIMapController>();
    if (!uiMapController)
        engine::Log::error(
            "[PlayerController] the scene has no UIMapController: map taps do "
            "nothing");
}

void PlayerController::update() {
    engine::World& w = world();
    if (PlayerPrefsKey::IsMouseOverUGUI(w)) return;
    engine::Camera* camera = engine::Camera::main(w);
    if (!camera) return;
    const std::optional<engine::Vec2> pointer = pointer_down(w.input());
    if (!pointer) return;
    // Asked only once there is a press, while the test above runs every frame.
    if (PlayerPrefsKey::IsMouseOverUI(w)) return;
    UIMapController* controller = uiMapController.get();
    // The tap methods use the controller without testing it, so this check must come before them.
    if (!controller || controller->CurrentMapState() != UIMapController::MapState::OnMap) return;
    const auto hit = w.service<engine::Physics>().raycast(camera->screen_point_to_ray(*pointer));
    if (!hit) return;

    engine::SceneObject& target = hit->object();
    // Logged before the tag is looked at, so hits that lead to no action are recorded too.
    engine::EventLog::emit_to(
        w, "map_tap",
        {{"tag", target.tag}, {"name", target.name}, {"x", hit->point.x}, {"z", hit->point.z}});
    if (target.tag == kSupplyTag) {
        // The collider may sit on a child, so the range is looked for up through its parents.
        if (auto* range = target.get_component_in_parent<TouchRange>()) tap_supply_point(*range);
    } else if (target.tag == kDinoTag) {
        if (auto* range = target.get_component_in_parent<TouchRange>()) tap_dinosaur(*range);
    } else if (target.tag == kLandTag) {
        tap_ground(hit->point);
    }
}

// Distance is judged before the timer, so a point out of reach says "Distance" even while it is
// cooling down. A point without a timer answers "later".
void PlayerController::tap_supply_point(TouchRange& range) {
    UIMapController& controller = *uiMapController.get();
    if (!range.clickAble) {
        controller.ShowTryLater("Distance");
        return;
    }
    MarkerTimer* timer = range.markerTimer.get();
    if (timer && timer->isAcive) {
        controller.GiveBallReward();  // the reward first, then the cooldown
        timer->clickMarkMakeInactive(timer->placeid);
        return;
    }
    controller.ShowTryLater("later");
}

void PlayerController::tap_dinosaur(TouchRange& range) {
    UIMapController& controller = *uiMapController.get();
    if (!range.clickAble) {
        controller.ShowTryLater("Distance");
        return;
    }
    GameDataManager* store = GameDataManager::Instance(world());
    // The balls are only counted here, not spent. With too few, the dinosaur stays on its tile.
    if (!store || store->User_dinoball() < kBallsToCatch) {
        controller.ShowNoMoreDinoBall();
        return;
    }
    // Taken whatever the catch brings: a rebuilt tile does not bring this dinosaur back.
    if (const engine::SceneObject* tile = range.object().parent())
        if (auto it = store->dinos.find(tile->name); it != store->dinos.end())
            it->second.markerType = MarkerType::NONE;
    // The chosen dinosaur is stored before GoCatch(), so its data is in place when the catch
    // begins.
    store->setCurrentDinoInfo(range.dinoInfo);
    controller.GoCatch(range.object());
}

void PlayerController::tap_ground(engine::Vec3 point) {
    engine::ParticleEffect* marker = clickParticle.get();
    if (!marker) return;
    engine::Transform& at = marker->transform();
    // Takes x and z from the hit but keeps the marker's own height.
    at.set_position({point.x, at.position().y, point.z});
    marker->play();
}

}  // namespace game
