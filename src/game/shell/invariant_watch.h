// InvariantWatch: the long-run referee. Installed for a run (`--check-invariants`), it checks
// after every frame that the run's state holds together:
//   holdings    the coins, catch balls, lures and magic boots are never negative
//   map-state   the map screen's `MapState` agrees with what shows: another screen (catch, AR,
//               gold bar, outdoor) hides the heads-up display, OnMap shows it, and the rate,
//               no-coins and no-location panels are never up over a map that takes taps
//   objects     the World lists no destroyed object or component
//   tiles       the map holds only tiles inside the square it keeps around the player
// A broken invariant is logged as an error line naming it and the frame (its first break, then
// counted) and makes the run fail. Main thread: the after-frame hook.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/ref.h"

namespace engine {
class World;
}
namespace map {
class TileMap;
}

namespace game {

class UIMapController;

class InvariantWatch {
  public:
    explicit InvariantWatch(engine::World& world);
    InvariantWatch(const InvariantWatch&) = delete;
    InvariantWatch& operator=(const InvariantWatch&) = delete;

    void check();  // one frame's checks (the hook calls it)
    std::int64_t frames_checked() const { return frames_checked_; }
    std::int64_t breaks() const { return breaks_; }  // broken invariants summed over the frames
    // Logs and reports (an "invariants" event) what was checked and what broke.
    void report() const;

  private:
    void check_holdings();
    void check_map_state();
    void check_objects();
    void check_tiles();
    void broke(std::string_view invariant, const std::string& detail);

    engine::World& world_;
    engine::Ref<UIMapController> map_screen_;
    engine::Ref<map::TileMap> tile_map_;
    std::int64_t frames_checked_ = 0;
    std::int64_t breaks_ = 0;
    std::map<std::string, std::int64_t, std::less<>> broken_;  // invariant -> frames it broke
};

// Makes `world`'s watch and hooks it after every frame; the same watch when asked again.
InvariantWatch& watch_invariants(engine::World& world);

}  // namespace game
