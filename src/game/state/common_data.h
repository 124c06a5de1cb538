// CommonData: app-wide helpers with no state of their own: the Christmas season (it picks the
// festive music and supply-point look) and the more-apps index. Main thread.
#pragma once

#include "engine/clock.h"

namespace engine {
class Preferences;
}

namespace game {

struct CommonData {
    // 10 November to 10 January inclusive, by the local date of `clock`, asked afresh each call.
    static bool IsChristmas(const engine::WallClock& clock);

    static int GetMoreAppIndex(const engine::Preferences& prefs);  // "MoreAppIndex", default 0
    static void SetMoreAppIndex(engine::Preferences& prefs, int index);
};

}  // namespace game
