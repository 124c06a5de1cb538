/*
 * Tests the local calendar date against a festive season and keeps one integer index in the
 * preferences store.
 */
#include "game/state/common_data.h"

#include "engine/preferences.h"
#include "game/state/preference_keys.h"

namespace game {

bool CommonData::IsChristmas(const engine::WallClock& clock) {
    const engine::DateTime today = clock.local_now();
    // The season runs over the turn of the year, so each month has its own day test: 9 November
    // fails, 10 January passes.
    switch (today.month) {
        case 1:
            return today.day <= 10;
        case 11:
            return today.day >= 10 && today.day <= 30;
        case 12:
            return true;
        default:
            return false;
    }
}

int CommonData::GetMoreAppIndex(const engine::Preferences& prefs) {
    return prefs.GetInt(prefs_keys::kMoreAppIndex, 0);
}

void CommonData::SetMoreAppIndex(engine::Preferences& prefs, int index) {
    prefs.SetInt(prefs_keys::kMoreAppIndex, index);
}

}  // namespace game
