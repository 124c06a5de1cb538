// The small enumerations that several screens share: what stands on the map, supply kinds,
// avatar speed classes and the two pictures of a toggle button. Plain values, any thread.
#pragma once

#include <cstdint>

namespace game {

// What a map object is. Range triggers behave by it: DINO plays the animal's reaction, MARKER
// spins the supply point; the tile animal memory uses DINO and NONE.
enum class MarkerType : std::int32_t { MARKER = 0, DINO = 1, GARBAGE = 2, NONE = 3 };

enum class SupplyType : std::int32_t { BALL = 0, CANDY = 1 };

enum class PlayerSpeedState : std::int32_t { STOP = 0, WALK = 1, RUN = 2 };

// Which of its two pictures a toggle button shows.
enum class ToggleStates : std::int32_t { ON = 0, OFF = 1 };

}  // namespace game
