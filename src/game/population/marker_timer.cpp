/*
 * Switches a supply point between ready and cooling and keeps that state in step with a stored
 * time of use. The store is what counts: initMarker and on_became_visible work out the time since
 * use from it through elapsed(), while currentTime only drives the once-a-second countdown between
 * those moments. initMarker has to run first, because the store is read and written under the
 * placeid it sets.
 */
#include "game/population/marker_timer.h"

#include <algorithm>
#include <cstdint>

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "game/state/game_data_manager.h"

namespace game {

namespace {
constexpr const char* kCountDown = "timerCountDowns";
}

void MarkerTimer::awake() {
    bind(kCountDown, [this] { timerCountDowns(); });
}

void MarkerTimer::start() {
    currentTime = CDTime;
}

int MarkerTimer::elapsed() {
    GameDataManager* store = GameDataManager::Instance(world());
    if (!store) return CDTime;  // no store: nothing remembered, the point is ready
    const int now = whole_seconds_between(oldestDate, world().clock().now_utc());
    const int used = store->getInactiveTime(placeid);
    // Widened to 64 bits, since the difference of two ints can overflow; the return caps it at the
    // int maximum. With now 112 and used 100 the result is 12.
    const std::int64_t since = std::int64_t{now} - used;
    if (since < 0) {
        // Used "later" than now: the clock was set back. Counting from that stamp would hold the
        // point for as long as the clock was moved; the cooldown starts again from now instead.
        engine::Log::info("Supply point " + placeid + ": its use lies " + std::to_string(-since) +
                          " s ahead of the clock; its cooldown counts from now");
        store->insertTimer(placeid, now);
        return 0;
    }
    return static_cast<int>(std::min<std::int64_t>(since, INT32_MAX));
}

void MarkerTimer::initMarker(const std::string& place_id) {
    placeid = place_id;
    // placeid must be set before this call, since elapsed() looks the stored use up by it.
    if (elapsed() < CDTime) {
        inactiveMarker();
        isAcive = false;
    } else {
        isAcive = true;
        if (GameDataManager* store = GameDataManager::Instance(world()))
            store->RemoveTimer(placeid);
    }
    report();
}

void MarkerTimer::clickMarkMakeInactive(const std::string&) {
    inactiveMarker();
    isAcive = false;
    currentTime = CDTime;
    start_counting();
    engine::Log::info("placeid == " + placeid);
    if (GameDataManager* store = GameDataManager::Instance(world()))
        store->insertTimer(placeid, whole_seconds_between(oldestDate, world().clock().now_utc()));
    report();
}

void MarkerTimer::timerCountDowns() {
    // Tested before the decrement, so the call that finds zero makes the point ready: from 2, the
    // calls after 1 s and 2 s bring it to 0 and the one after 3 s turns it ready.
    if (currentTime <= 0) {
        isAcive = true;
        activeMarker();
        if (GameDataManager* store = GameDataManager::Instance(world()))
            store->RemoveTimer(placeid);
        cancel_invoke(kCountDown);
        report();
        return;
    }
    --currentTime;
}

void MarkerTimer::on_became_visible() {
    if (isAcive) return;
    // The countdown stood still while unseen, so currentTime is stale and is worked out again: 12
    // s since use with a CDTime of 30 leaves 18.
    const int since = elapsed();
    if (since < CDTime) {
        currentTime = CDTime - since;
        start_counting();
        return;
    }
    // The stored timer stays; the next creation of the point removes it.
    activeMarker();
    isAcive = true;
    report();
}

void MarkerTimer::on_became_invisible() {
    cancel_invoke(kCountDown);
}

void MarkerTimer::start_counting() {
    cancel_invoke(kCountDown);  // one countdown at a time
    invoke_repeating(kCountDown, 1, 1);
}

void MarkerTimer::activeMarker() {
    show_look(true);
}

void MarkerTimer::inactiveMarker() {
    show_look(false);
}

void MarkerTimer::show_look(bool ready) {
    if (markerRenderer.empty()) {
        if (engine::SceneObject* shown = activeObj.get()) shown->set_active(ready);
        return;
    }
    const auto& look = ready ? activeTexture : inactiveTexture;
    for (auto& renderer : markerRenderer)
        if (engine::MeshRenderer* r = renderer.get()) r->set_shared_material(look);
}

void MarkerTimer::report() const {
    const engine::Vec3 at = transform().position();
    engine::EventLog::emit_to(world(), "marker",
                              {{"placeid", placeid}, {"ready", isAcive}, {"x", at.x}, {"z", at.z}});
}

}  // namespace game
