// Where on the screen a script finds a named thing: the nearest object to the main camera whose
// tag or name is the word asked for and whose tap point lies in front of the camera and on the
// screen. Its tap point is the centre of its first collider that ray casts reach (not on
// "Ignore Raycast"), else of its renderer, else its position. Used by the `tap-object` command;
// main thread, between frames.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {

class SceneObject;
class World;

struct ScreenTarget {
    SceneObject* object = nullptr;
    Vec2 pixel{0, 0};  // the World's screen pixels, origin bottom left
};

// None when there is no main camera or no such object on screen.
std::optional<ScreenTarget> find_screen_target(World& world, std::string_view what);

}  // namespace engine
