/*
 * Runs four groups of checks after each frame and counts what fails. The hook that
 * watch_invariants() adds calls check(), which raises the frame count and goes through the groups;
 * a failed check calls broke(), which keeps a total and a count for each invariant name. report()
 * turns those counts into a log line and an event. The map screen and the tile map are looked up
 * when first needed and kept as refs, and their groups pass quietly while there is nothing to look
 * at.
 */
#include "game/shell/invariant_watch.h"

#include <cmath>

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/mapscreen/ui_objects.h"
#include "game/state/game_data_manager.h"
#include "map/mercator.h"
#include "map/tile_map.h"
#include "map/tile_map_window.h"

namespace game {

namespace {

// Marks a world that has its watch hooked, so asking twice hooks once.
struct WatchHooked {
    bool hooked = false;
};

// Latitude 85.05112878 is where the square Web Mercator map ends; a position beyond it, or one
// that is not a finite number, has no tile to compare with.
bool on_the_map(const map::GeoCoordinate& at) {
    return std::isfinite(at.latitude) && std::isfinite(at.longitude) &&
           std::abs(at.latitude) <= 85.05112878 && std::abs(at.longitude) <= 180;
}

}  // namespace

InvariantWatch::InvariantWatch(engine::World& world) : world_(world) {}

InvariantWatch& watch_invariants(engine::World& world) {
    auto& watch = world.service<InvariantWatch>();
    // The hook captures the watch by reference, so the watch has to live as long as the hook can
    // run. The flag is set in the same step, which keeps a second call from adding a second hook
    // and checking each frame twice.
    if (auto& hooked = world.run_state<WatchHooked>(); !hooked.hooked) {
        hooked.hooked = true;
        world.add_phase_hook(engine::FramePhase::AfterFrame, [&watch] { watch.check(); });
    }
    return watch;
}

void InvariantWatch::check() {
    ++frames_checked_;
    check_holdings();
    check_map_state();
    check_objects();
    check_tiles();
}

void InvariantWatch::broke(std::string_view invariant, const std::string& detail) {
    ++breaks_;
    // try_emplace leaves an existing count alone and tells whether the name is new, so only the
    // first break of each invariant is logged with its detail; later ones just raise the counts.
    auto [it, first] = broken_.try_emplace(std::string(invariant), 0);
    ++it->second;
    if (first)
        engine::Log::error("Invariant " + it->first + " broken at frame " +
                           std::to_string(world_.time().frame_count) + ": " + detail);
}

void InvariantWatch::check_holdings() {
    // Preferences and quitting are asked about before Instance(), so the data manager is not
    // requested in a world without preferences or during shutdown.
    if (!world_.has_preferences() || GameDataManager::ApplicationIsQuitting(world_)) return;
    const GameDataManager* data = GameDataManager::Instance(world_);
    if (!data) return;
    const std::pair<const char*, int> counts[] = {{"coins", data->User_coin()},
                                                  {"catch balls", data->User_dinoball()},
                                                  {"lures", data->User_LureCount()},
                                                  {"magic boots", data->User_BootsCount()}};
    // Zero is a proper holding; a coin count of -1 is reported as "coins at -1".
    for (const auto& [what, count] : counts)
        if (count < 0) broke("holdings", std::string(what) + " at " + std::to_string(count));
}

void InvariantWatch::check_map_state() {
    // An empty ref is looked up again on every check, so a map screen that appears later in the
    // run is still picked up.
    if (!map_screen_) map_screen_ = world_.find_object_of_type<UIMapController>();
    const UIMapController* screen = map_screen_.get();
    if (!screen || !screen->object().active_in_hierarchy()) return;
    using State = UIMapController::MapState;
    const State state = screen->CurrentMapState();
    const std::string name(map_state_name(state));
    const bool hud = is_shown(screen->CommonPanel);
    const bool other_screen = state == State::OnCatch || state == State::OnAR ||
                              state == State::OnGoldBar || state == State::OnOutDoor;
    if (other_screen && hud) broke("map-state", name + " with the heads-up display shown");
    // Testing CommonPanel itself keeps a screen that has no such panel from being reported as
    // hiding it.
    if (state == State::OnMap && screen->CommonPanel && !hud)
        broke("map-state", "OnMap with the heads-up display hidden");
    // The three panels below matter only over the open map; in any other state they may be up.
    if (state != State::OnMap) return;
    const std::pair<const char*, const UIMapController::Object*> covers[] = {
        {"RatePanel", &screen->RatePanel},
        {"NoEnoughCoin", &screen->NoEnoughCoin},
        {"ShowNoGpsPrompt", &screen->ShowNoGpsPrompt}};
    for (const auto& [panel, object] : covers)
        if (is_shown(*object)) broke("map-state", std::string("OnMap with ") + panel + " shown");
}

// Adds at most one break a frame, with the world's own description as the detail.
void InvariantWatch::check_objects() {
    if (auto stale = world_.stale_reference()) broke("objects", *stale);
}

void InvariantWatch::check_tiles() {
    if (!tile_map_) tile_map_ = world_.find_object_of_type<map::TileMap>();
    const map::TileMap* tiles = tile_map_.get();
    if (!tiles || !tiles->enabled() || !tiles->object().active_in_hierarchy()) return;
    const map::LocationBase* base = tiles->followed();
    // Without a usable player position there is no centre to measure from, so the tiles are not
    // judged.
    if (!base || !base->currentLocation || !on_the_map(*base->currentLocation)) return;
    const map::GeoCoordinate& at = *base->currentLocation;
    // The centre is worked out afresh from the player's position, not taken from the map. The
    // reach is one more than tileBuffer, so a buffer of 2 is checked with 3.
    const map::TileId centre = map::tile_at(at.latitude, at.longitude, tiles->zoomLevel);
    for (const map::MapTile* tile : tiles->tiles())
        if (!map::within_square(tile->tile(), centre, tiles->tileBuffer + 1))
            broke("tiles", tile->tile().name() + " is held with the player on " + centre.name());
}

// Names come out in alphabetical order, since `broken_` is a sorted map. The event carries the two
// totals but not the names.
void InvariantWatch::report() const {
    std::string broken;
    for (const auto& [invariant, frames] : broken_)
        broken +=
            (broken.empty() ? "" : ", ") + invariant + " in " + std::to_string(frames) + " frames";
    engine::Log::info("Invariants checked after " + std::to_string(frames_checked_) +
                      " frames: " + (broken.empty() ? "none broken" : broken));
    engine::EventLog::emit_to(world_, "invariants",
                              {{"frames", frames_checked_}, {"breaks", breaks_}});
}

}  // namespace game
