/*
 * Runs the map screen's two consumable items as timed sequences. A lure goes from UseLure through
 * the announcement in DelayShow to ShowSpawnEffect, which swaps it for a burst; ShowAnimals then
 * places a random dinosaur and DestroyAnimals takes it away again. The boots start in
 * UseMagicBoots, count down once a second in SetMagicTime and end in StopMagicBoots. IsUseLure and
 * IsUseMagicBoots in the game data hold off a second use while the first is running, so a sequence
 * has to clear its flag when it ends.
 */
#include "game/mapscreen/ui_map_controller.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/scene/resources.h"
#include "engine/world.h"
#include "game/location/location_manager.h"
#include "game/location/on_screen_joystick.h"
#include "game/mapscreen/camera_orbit.h"
#include "game/mapscreen/item_paths.h"
#include "game/mapscreen/player_controller.h"
#include "game/mapscreen/touch_range.h"
#include "game/state/dino_info.h"
#include "game/state/game_data_manager.h"
#include "game/state/player_prefs_key.h"
#include "game/state/simple_animal.h"
#include "map/tile_map.h"

namespace game {
namespace {

constexpr float kLureNearest = 5;  // map units along each axis from the avatar
constexpr float kLureFarthest = 10;
constexpr double kBootsEffectSeconds = 3;

// A finger still held on another control of the interface: the item buttons act on their
// release, when the finger that pressed them is lifting.
bool finger_held_over_interface(engine::World& world) {
    if (!PlayerPrefsKey::IsMouseOverUGUI(world)) return false;
    const engine::Input& input = world.input();
    if (input.touch_count() == 0) return true;  // the half second after a promotion closed
    // Just the first touch is examined; a phase other than Ended or Canceled means the finger is
    // still down and the item is refused.
    const engine::TouchPhase phase = input.touch(0).phase;
    return phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
}

void show_label(const UIMapController::Label& label, bool shown) {
    if (engine::Text* text = label.get()) text->object().set_active(shown);
}

void fire(const UIMapController::Object& object, const char* trigger) {
    if (engine::SceneObject* o = object.get())
        if (auto* animator = o->get_component<engine::Animator>()) animator->set_trigger(trigger);
}

// "mm:ss" as the boots write it: "0", the whole minutes, ":", the seconds with a leading zero.
std::string MagicBootsTimeText(int seconds) {
    // 179 seconds give 2 whole minutes and 59, so "02:59"; 65 give "01:05". The first zero is
    // fixed text, so the form holds up to 599 seconds.
    const int s = seconds % 60;
    return "0" + std::to_string(seconds / 60) + ":" + (s <= 9 ? "0" : "") + std::to_string(s);
}

}  // namespace

void UIMapController::bind_item_operations() {
    bind("UseLure", [this] { UseLure(); });
    bind("UseMagicBoots", [this] { UseMagicBoots(); });
    // The repeating call is started and cancelled under this same string, so a rename has to reach
    // UseMagicBoots and SetMagicTime too.
    bind("SetMagicTime", [this] { SetMagicTime(); });
    bind("StopMagicBoots", [this] { StopMagicBoots(); });
}

// Nothing of a lure or of magic boots carries into a new map screen.
void UIMapController::LureInit() {
    if (GameDataManager* data = store()) data->IsUseLure = false;
}

void UIMapController::MagicBootsInit() {
    if (GameDataManager* data = store()) data->IsUseMagicBoots = false;
}

engine::Vec2 UIMapController::SetRange(float minNumber, float maxNumber) {
    engine::Random& random = world().random();
    // The upper bound of a whole-number draw is exclusive: 0 to 3, matching the four entries of
    // kSigns.
    const int quadrant = random.range(0, 4);
    const float x = random.range(minNumber, maxNumber);
    const float z = random.range(minNumber, maxNumber);
    static constexpr engine::Vec2 kSigns[4] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    // The second component is the offset along the world's z axis. Draws of 6 and 8 in quadrant 2
    // give (-6, 8), which lies 10 units from the avatar.
    return {kSigns[quadrant].x * x, kSigns[quadrant].y * z};
}

void UIMapController::UseLure() {
    if (finger_held_over_interface(world())) return;
    PlayAudio(ButtonClickAudio);
    GameDataManager* data = store();
    // The click has already sounded, so a press during a running lure is heard but spends nothing.
    if (!data || data->IsUseLure) return;
    if (data->User_LureCount() <= 0) {
        ShowShop();
        return;
    }
    data->addLure(-1);
    set_text(LureNumberLabel, std::to_string(data->User_LureCount()));
    // Stays set until ShowAnimals clears it about 10 seconds later, or until ShowSpawnEffect finds
    // the lure gone.
    data->IsUseLure = true;
    data->SetLureTime();

    PlayerController* player = playercontrol.get();
    // Without an avatar the lure is placed around the map's origin.
    const engine::Vec3 p = player ? player->transform().position() : engine::Vec3(0);
    const engine::Vec2 d = SetRange(kLureNearest, kLureFarthest);
    const engine::Vec3 at{p.x + d.x, p.y, p.z + d.y};
    LureObj = world().service<engine::Resources>().instantiate(kLureTemplatePath, at,
                                                               engine::quat_identity());
    engine::EventLog::emit_to(
        world(), "lure",
        {{"action", "placed"}, {"x", at.x}, {"z", at.z}, {"avatar_x", p.x}, {"avatar_z", p.z}});
    set_shown(LureLabel, true);
    fire(LureLabel, "Show");
    start_routine(DelayShow());
}

// The waits add up to 1.5 + 2 + 2.2 + 2.3 = 8 seconds between placing the lure and its burst. The
// pause after each "Hide" leaves the animator time to play before its object is switched off.
engine::Routine UIMapController::DelayShow() {
    co_await engine::WaitSeconds{1.5};
    fire(LureLabel, "Hide");
    co_await engine::WaitSeconds{2};
    set_shown(LureLabel, false);
    set_shown(LureLabel2, true);
    fire(LureLabel2, "Show");
    co_await engine::WaitSeconds{2.2};
    fire(LureLabel2, "Hide");
    co_await engine::WaitSeconds{2.3};
    set_shown(LureLabel2, false);
    ShowSpawnEffect();
}

void UIMapController::ShowSpawnEffect() {
    engine::SceneObject* lure = LureObj.get();
    if (!lure) {
        engine::Log::warning("[UIMapController] the lure left the map before its dinosaur came");
        // Left set, the flag would make UseLure refuse every later press on this screen.
        if (GameDataManager* data = store()) data->IsUseLure = false;
        return;
    }
    // Read before the lure is destroyed; the burst and the dinosaur both appear at this point.
    const engine::Vec3 q = lure->transform().position();
    engine::SceneObject* effect =
        world().service<engine::Resources>().instantiate(SpawnEffect, q, engine::quat_identity());
    world().destroy(*lure);
    start_routine(ShowAnimals(q, effect));
}

engine::Routine UIMapController::ShowAnimals(engine::Vec3 point, Object Effect) {
    co_await engine::WaitSeconds{2};
    // Cleared ahead of the early returns below, so a map without templates does not lock the lure.
    // A new one can be placed while this dinosaur is still standing.
    if (GameDataManager* data = store()) data->IsUseLure = false;
    if (engine::SceneObject* e = Effect.get()) world().destroy(*e);
    map::TileMap* map = worldMap.get();
    if (!map || map->Animals.empty()) {
        engine::Log::warning(
            "[UIMapController] no map with animal templates: the lure brings none");
        co_return;
    }
    // The index into Animals doubles as the kind id given to DinoInfo, so the order of that list
    // must agree with the ids.
    const int id = world().random().range(0, int(map->Animals.size()));
    auto info = std::make_shared<DinoInfo>(world(), id);
    engine::SceneObject* animal = world().service<engine::Resources>().instantiate(
        map->Animals[id], point, engine::quat_identity(), &map->object());
    if (!animal) co_return;
    // The touch handler and the description share one DinoInfo, so both refer to the same
    // individual.
    if (auto* range = animal->get_component<TouchRange>()) range->dinoInfo = info;
    // Not a tile's animal: it is in no tile's memory and never comes back.
    auto& description = animal->add_component<SimpleAnimal>();
    description.dino_id = id;
    description.dinoInfo = info;
    description.position = point;
    engine::EventLog::emit_to(
        world(), "lure", {{"action", "dino"}, {"dino_id", id}, {"x", point.x}, {"z", point.z}});
    start_routine(DestroyAnimals(animal));
}

// The dinosaur stays for 10 seconds. If it has left the scene earlier, the Ref is empty and no
// "gone" event is written.
engine::Routine UIMapController::DestroyAnimals(Object animal) {
    co_await engine::WaitSeconds{10};
    if (engine::SceneObject* a = animal.get()) {
        world().destroy(*a);
        engine::EventLog::emit_to(world(), "lure", {{"action", "gone"}});
    }
}

void UIMapController::UseMagicBoots() {
    if (finger_held_over_interface(world())) return;
    PlayAudio(ButtonClickAudio);
    GameDataManager* data = store();
    if (!data || data->IsUseMagicBoots) return;
    if (data->User_BootsCount() <= 0) {
        ShowShop();
        return;
    }
    data->IsUseMagicBoots = true;
    data->addBoots(-1);
    if (CameraOrbit* camera = CameraSet.get()) camera->Reset();
    set_text(MagicBootsNumberLabel, std::to_string(data->User_BootsCount()));
    world().service<OnScreenJoystick>().set_touch_controls_enabled(true);
    show_label(MagicBootsNameLabel, false);
    show_label(MagicBootsTimeLabel, true);
    MagicBootsTime = data->MagicBootsExistTime;
    SetMagicTime();  // the first step at once: the label reads 02:59 as the boots go on
    // The direct call above has already taken one second, so from 180 the countdown reaches zero
    // on the 179th repeat, 179 seconds after the boots went on.
    invoke_repeating("SetMagicTime", 1, 1);
    PlayAudio(SpawnPlayer);

    PlayerController* player = playercontrol.get();
    // The countdown is already running here, so even without an avatar it ends in StopMagicBoots,
    // which restores the labels and clears the flag.
    if (!player) {
        engine::Log::warning(
            "[UIMapController] no PlayerController: the boots cannot bring the "
            "avatar back");
        return;
    }
    const engine::Vec3 start = player->GetStartPos();
    if (engine::SceneObject* effect = world().service<engine::Resources>().instantiate(
            SpawnEffect, start, engine::quat_identity()))
        world().destroy(*effect, kBootsEffectSeconds);
    player->StartMagicBoots();
    emit_boots(true, start);
}

void UIMapController::SetMagicTime() {
    MagicBootsTime -= 1;
    if (MagicBootsTime <= 0) {
        MagicBootsTime = 0;
        set_text(MagicBootsTimeLabel, "00:00");
        // The repeat is cancelled before the boots come off, so no further tick can stop them a
        // second time.
        cancel_invoke("SetMagicTime");
        StopMagicBoots();
        return;
    }
    set_text(MagicBootsTimeLabel, MagicBootsTimeText(MagicBootsTime));
}

void UIMapController::StopMagicBoots() {
    PlayerController* player = playercontrol.get();
    if (player) {
        // Read once, before either stop call, so the location feed and the logged event get the
        // same point.
        const engine::Vec3 back = player->GetPlayerPos();
        if (LocationManager* feed = locationManager.get()) feed->StopMagicBoots(back);
        player->StopMagicBoots();
        emit_boots(false, back);
    }
    // From here on the steps do not depend on an avatar: the boots become usable again and the
    // touch controls switched on by UseMagicBoots go off.
    if (GameDataManager* data = store()) data->IsUseMagicBoots = false;
    world().service<OnScreenJoystick>().set_touch_controls_enabled(false);
    show_label(MagicBootsNameLabel, true);
    show_label(MagicBootsTimeLabel, false);
}

void UIMapController::emit_boots(bool on, engine::Vec3 at) {
    std::vector<engine::EventField> fields = {{"on", on}, {"x", at.x}, {"z", at.z}};
    // Latitude and longitude need the location manager's conversion; without it the event goes out
    // with map coordinates alone.
    if (LocationManager* feed = locationManager.get()) {
        const map::GeoCoordinate where = feed->to_geo(glm::dvec3(at));
        fields.push_back({"lat", where.latitude});
        fields.push_back({"lon", where.longitude});
    }
    engine::EventLog::emit_to(world(), "boots", fields);
}

}  // namespace game
