/*
 * Reads and writes a kind's latest catch date under a preferences key built from a shared prefix
 * and the kind's id.
 */
#include "game/state/dino_state.h"

#include "engine/preferences.h"
#include "game/state/preference_keys.h"

namespace game {

std::string DinoState::CatchTime(const engine::Preferences& prefs) const {
    return prefs.GetString(prefs_keys::keyed(prefs_keys::kCatchTimePrefix, id), "");
}

void DinoState::SetCatchTime(engine::Preferences& prefs, std::string_view date) const {
    prefs.SetString(prefs_keys::keyed(prefs_keys::kCatchTimePrefix, id), date);
}

}  // namespace game
