// DinoState: one entry of the dinosaur catalogue, a kind with its id (0 to 27; every per-kind
// list of templates, icons and pictures is indexed by it), display name and description. The
// catch date of the kind is not a field: it lives in the preferences store. Main thread.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Preferences;
}

namespace game {

struct DinoState {
    std::string DinoName;     // display name of the kind
    int id = 0;               // kind id
    std::string infoContent;  // text of the catch-success and info panels

    // The date text of the latest catch of this kind ("CatchTime" + id), "" before any catch.
    std::string CatchTime(const engine::Preferences& prefs) const;
    void SetCatchTime(engine::Preferences& prefs, std::string_view date) const;
};

}  // namespace game
