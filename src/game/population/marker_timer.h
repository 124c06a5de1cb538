// MarkerTimer: the cooldown of one supply point. A ready point pays a reward when tapped in
// reach, then cools down for `CDTime` seconds. The moment of use is stored in the game-data store
// under the point's identity (`placeid`), so a point made again (its tile rebuilt, the next run)
// starts cooling or ready by it. While cooling the point counts down once a second, but only
// while a camera sees it; on becoming visible it catches up from the stored moment. A wall clock
// moved forward ends a cooldown early; one moved back restarts it from now, never longer.
//
// The look follows the state: the renderers in `markerRenderer` show `activeTexture` while
// ready and `inactiveTexture` while cooling; without renderers `activeObj` is shown only while
// ready. Every creation and every turn to ready or cooling is reported as a "marker" event
// (placeid, ready, x, z).
//
// Main thread: `initMarker` from the point-of-interest hook while a tile builds, the countdown
// from a repeating call (timer phase), visibility at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/state/game_clock.h"

namespace game {

class MarkerTimer : public engine::Component {
  public:
    std::vector<engine::Ref<engine::MeshRenderer>> markerRenderer;  // may be empty
    std::shared_ptr<engine::Material> activeTexture;                // the ready look
    std::shared_ptr<engine::Material> inactiveTexture;              // the cooling look
    engine::Ref<engine::SceneObject> activeObj;  // shown only while ready, without renderers
    int CDTime = 30;                             // seconds of cooldown
    bool isAcive = true;                         // ready to pay a reward
    engine::SystemTime oldestDate = supply_timer_epoch();  // epoch of the stored timers
    int currentTime = 0;  // seconds left in the on-screen countdown; CDTime at start
    std::string placeid;  // the point's identity, set by initMarker

    void awake() override;
    void start() override;
    void on_became_visible() override;
    void on_became_invisible() override;

    // Sets the identity and starts ready, or cooling (not yet counting) when the stored use is
    // less than CDTime ago. A stale stored timer is removed.
    void initMarker(const std::string& place_id);
    // The point was used (its reward is paid): cooling, counting from CDTime, use stored. The
    // argument is not read; the point's own `placeid` is.
    void clickMarkMakeInactive(const std::string& id);
    // One second of the countdown: ready once it has run out, else one second less.
    void timerCountDowns();

    void activeMarker();
    void inactiveMarker();

  private:
    // Seconds since the stored use; very large without one. A use stored ahead of the clock
    // (the clock was set back) is moved to now, so the cooldown lasts at most CDTime.
    int elapsed();
    void start_counting();
    void show_look(bool ready);
    void report() const;
};

}  // namespace game
